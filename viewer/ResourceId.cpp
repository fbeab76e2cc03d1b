/*
 * Looks up the written name of a resource number in a fixed table.
 */
#include "ResourceId.h"

namespace {

struct SName {
    ResourceId m_id;
    const char* m_name;
};

// An id added to the enum needs its row here too, or ResourceName returns an empty string for it.
constexpr SName kNames[] = {
    {IDD_ABOUTBOX, "IDD_ABOUTBOX"},     {IDR_MAINFRAME, "IDR_MAINFRAME"},   {IDD_FORMCLASSVIEW, "IDD_FORMCLASSVIEW"},
    {IDB_MEMBERICONS, "IDB_MEMBERICONS"}, {IDC_INTERFACES, "IDC_INTERFACES"},
    {IDC_SUPERCLASS, "IDC_SUPERCLASS"}, {IDC_CLASSNAME, "IDC_CLASSNAME"},   {IDC_MEMBERS, "IDC_MEMBERS"},
    {IDC_CLASSSIZE, "IDC_CLASSSIZE"},   {IDC_ACCESS, "IDC_ACCESS"},         {IDC_VERSION, "IDC_VERSION"},
    {IDC_FILTER, "IDC_FILTER"},
};

} // namespace

QString ResourceName(ResourceId id)
{
    // A linear search is enough for a table this short.
    for (const SName& name : kNames) {
        if (name.m_id == id)
            return QString::fromLatin1(name.m_name);
    }
    return {};
}
