#include "TessarinDoc.h"

#include "ArchivePath.h"
#include "ClassArchive.h"
#include "CommandId.h"
#include "JavaClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

CTessarinDoc::CTessarinDoc() = default;
CTessarinDoc::~CTessarinDoc() = default;

bool CTessarinDoc::OnOpenDocument(const QString& path, QString* pReason)
{
    auto fresh = std::make_unique<CJavaClass>();
    const std::string native = QFile::encodeName(path).toStdString();
    std::string reason;
    bool loaded = false;
    if (const auto inArchive = CArchivePath::Split(native)) {
        CClassArchive archive;
        std::vector<std::uint8_t> bytes;
        // The archive holds every entry far below what an image can hold.
        loaded = archive.Open(inArchive->m_archive, &reason) && archive.ReadEntry(inArchive->m_entry, bytes, &reason) &&
                 fresh->LoadBuffer(std::move(bytes));
    } else {
        loaded = fresh->LoadImage(native, &reason);
    }
    if (!loaded) {
        if (pReason)
            *pReason = QString::fromLocal8Bit(reason.c_str());
        return false;
    }
    // A file that is not a class file still counts as opened: it shows an empty class of its size.
    fresh->Parse();
    m_pClass = std::move(fresh);
    return true;
}

QString CTessarinDoc::OpenNotice() const
{
    if (!m_pClass)
        return {};
    const QString name = QFileInfo(GetPathName()).fileName();
    if (!m_pClass->HasMagic())
        return QStringLiteral("%1 is not a class file").arg(name);
    if (m_pClass->StoppedEarly()) {
        return QStringLiteral("%1 is damaged: showing what was decoded before byte %2 (%3)")
            .arg(name)
            .arg(m_pClass->m_stopOffset)
            .arg(QString::fromUtf8(m_pClass->m_stopReason.c_str()));
    }
    return {};
}

void CTessarinDoc::OnFileReload()
{
    const QString path = GetPathName();
    QString reason;
    if (!OnOpenDocument(path, &reason)) {
        ShowMessage(QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    UpdateAllViews(nullptr, hintRecordReplaced);
    ShowMessage(OpenNotice());
}

bool CTessarinDoc::OnCommand(int id)
{
    if (id != ID_FILE_RELOAD)
        return false;
    OnFileReload();
    return true;
}

bool CTessarinDoc::OnUpdateCommand(int id, CCommandState& state)
{
    if (id != ID_FILE_RELOAD)
        return false;
    state.m_bEnabled = !GetPathName().isEmpty();
    return true;
}
