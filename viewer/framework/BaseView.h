#pragma once

#include "CommandHandler.h"

class CBaseDocument;
class CBaseFrame;
class QWidget;

// A view shows one document. The template calls OnInitialUpdate after every
// successful open and every new document; the document calls OnUpdate when its
// contents changed.
class CBaseView : public CCommandHandler
{
public:
    explicit CBaseView(CBaseDocument* document);
    virtual ~CBaseView();
    CBaseView(const CBaseView&) = delete;
    CBaseView& operator=(const CBaseView&) = delete;

    CBaseDocument* GetDocument() const { return m_pDocument; }
    // The frame showing the view; null before the frame takes it.
    CBaseFrame* GetParentFrame() const { return m_pFrame; }
    void SetParentFrame(CBaseFrame* frame) { m_pFrame = frame; }
    // The widget the frame shows in its client area.
    virtual QWidget* Widget() = 0;

    // Runs OnUpdate once with no sender and hint 0.
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CBaseView* sender, int hint) = 0;

private:
    CBaseDocument* m_pDocument;
    CBaseFrame* m_pFrame = nullptr;
};
