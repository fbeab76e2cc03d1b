#pragma once

#include <QString>

// The window's resources and the form's controls, by the numbers they have
// always had. A widget that stands for one is named after it (ResourceName).
enum ResourceId : int {
    IDD_ABOUTBOX = 100,
    IDR_MAINFRAME = 128,       // the program's icon, menu, toolbar and document string
    IDD_FORMCLASSVIEW = 130,   // the class form
    IDB_MEMBERICONS = 132,     // the member icon strip
    IDC_INTERFACES = 1000,
    IDC_SUPERCLASS = 1001,
    IDC_CLASSNAME = 1002,
    IDC_MEMBERS = 1003,
    IDC_CLASSSIZE = 1004,
    IDC_ACCESS = 1006,
    IDC_VERSION = 1007,
    IDC_FILTER = 1008,         // the member filter in the toolbar
};

// The id as it is written, "IDC_MEMBERS"; empty for a number that is no id.
QString ResourceName(ResourceId id);
