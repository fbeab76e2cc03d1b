/*
 * Registers the view with its document for the view's own lifetime, so the document must outlive
 * it.
 */
#include "BaseView.h"

#include "BaseDocument.h"

CBaseView::CBaseView(CBaseDocument* document) : m_pDocument(document)
{
    if (m_pDocument)
        m_pDocument->AddView(this);
}

CBaseView::~CBaseView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CBaseView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0);
}
