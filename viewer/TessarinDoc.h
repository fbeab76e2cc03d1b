#pragma once

#include "BaseDocument.h"

#include <memory>

class CJavaClass;

// The one document: the record of the class file being shown. It reads the
// file on every open and Reload and never writes anything.
class CTessarinDoc : public CBaseDocument
{
public:
    // The hint of UpdateAllViews after Reload: the record was replaced, header texts included.
    enum Hint { hintNone = 0, hintRecordReplaced = 1 };

    CTessarinDoc();
    ~CTessarinDoc() override;

    // Reads a class file, or with ARCHIVE!/ENTRY a class inside an archive. The
    // record is replaced only when the new file could be read, so a failed
    // open keeps the class on show and everything that refers to it.
    bool OnOpenDocument(const QString& path, QString* pReason) override;
    QString OpenNotice() const override;

    // Re-reads the file at the document's path; the views show the file as it is now.
    void OnFileReload();
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CCommandState& state) override;

    // The owned record, or null before the first successful open.
    std::unique_ptr<CJavaClass> m_pClass;
};
