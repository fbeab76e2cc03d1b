/*
 * Keeps a document's path, title and views, and passes updates to the views and messages to the
 * template. The views are plain pointers and not owned, so each must be removed before it is
 * destroyed.
 */
#include "BaseDocument.h"

#include "BaseView.h"
#include "OneDocumentTemplate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

bool CBaseDocument::OnNewDocument()
{
    m_strPathName.clear();
    m_strTitle = QCoreApplication::translate("CBaseDocument", "Untitled");
    return true;
}

void CBaseDocument::SetPathName(const QString& path)
{
    m_strPathName = path;
    m_strTitle = QFileInfo(path).fileName();
}

void CBaseDocument::AddView(CBaseView* view)
{
    // A view listed twice would be updated twice.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CBaseDocument::RemoveView(CBaseView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CBaseDocument::UpdateAllViews(CBaseView* sender, int hint)
{
    // OnUpdate must not add or remove views, which would invalidate this loop's iterators.
    for (CBaseView* view : m_views) {
        if (view != sender)
            view->OnUpdate(sender, hint);
    }
}

void CBaseDocument::ShowMessage(const QString& text, const QString& elidable, bool quiet) const
{
    if (m_pDocTemplate)
        m_pDocTemplate->ShowMessage(text, elidable, quiet);
}
