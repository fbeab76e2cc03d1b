#pragma once

#include "ClassRead.h"
#include "ClassSource.h"
#include "Diagnostics.h"
#include "EntriesInOrder.h"
#include "Messages.h"
#include "OrderedReadAhead.h"
#include "ReadProblem.h"
#include "ReaderPool.h"
#include "ReaderThreads.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a command does with the classes a walk reads. Item is what it makes of one
// class; MakeAhead(path, item) makes what it can of a decoded class on a reader
// thread (it must not throw); Class(path, item) uses a decoded class in its turn,
// false to stop; Tell(problem) takes every problem; StopReason() says why Class
// stopped, when that ends a source early and must be told (empty when not);
// Stopped() is true once nothing more may be written.
template <class Mode>
concept WalkMode = requires(Mode& mode, const Mode& constMode, const std::string& path, typename Mode::Item& item,
                            SReadProblem problem) {
    requires std::derived_from<typename Mode::Item, SClassRead>;
    requires ReadAheadItem<typename Mode::Item>;
    constMode.MakeAhead(path, item);
    { mode.Class(path, item) } -> std::same_as<bool>;
    mode.Tell(std::move(problem));
    { constMode.StopReason() } -> std::convertible_to<std::string>;
    { constMode.Stopped() } -> std::same_as<bool>;
};

// The one road of every command over its sources: open each path, list its
// entries, read them in order with the read-ahead, stop at the budget, hand each
// class to the command, and tell every problem on the way.
template <WalkMode Mode>
class CSourceWalk
{
public:
    using Item = typename Mode::Item;

    struct SOptions {
        // What the readers may hold ahead of the command.
        std::size_t heldLimit = CReaderThreads::kAheadBytes;
        // Entries the command leaves unread, by name.
        bool (*leaveOut)(std::string_view entry) = nullptr;
        // Whether each entry's time is asked of its source: a folder's costs a stat a file.
        bool entryTimes = false;
    };

    CSourceWalk(Mode& mode, const SOptions& options) : m_mode(mode), m_options(options) {}

    // Every path in order, read ahead on the run's readers where the decoder is quiet:
    // the next paths are opened ahead, and each source's entries read from when it is opened.
    void Run(const std::vector<std::string>& paths)
    {
        const unsigned readers = CDiagnostics::Enabled() ? 0 : CReaderThreads::ForRun();
        CReaderPool pool(readers, CReaderThreads::HeldAhead(readers, m_options.heldLimit));
        m_pPool = &pool;
        auto emit = [&](std::size_t i, SOpened& opened) {
            Emit(paths[i], opened);
            return !m_mode.Stopped();
        };
        bool ran = false;
        if (paths.size() >= 2) {
            // Half the room for what is opened ahead, the rest for the entries of the source in turn.
            COrderedReadAhead<SOpened> ahead(pool, paths.size(), AheadLimit());
            m_pOpening = &ahead;
            ran = ahead.Run([] { return 0; }, [&](int, std::size_t i) { return Open(paths[i], true, i); },
                            [&](std::size_t i) { return Open(paths[i], false, i); }, emit);
            m_pOpening = nullptr;
        }
        for (std::size_t i = 0; !ran && i < paths.size(); ++i) {
            SOpened opened = Open(paths[i], false, i);
            if (!emit(i, opened))
                break;
        }
        m_pPool = nullptr;
    }

    // One path, in turn; what it named (kindNone when it could not be read).
    CClassSource::Kind RunOne(const std::string& path)
    {
        const unsigned readers = CDiagnostics::Enabled() ? 0 : CReaderThreads::ForRun();
        CReaderPool pool(readers, CReaderThreads::HeldAhead(readers, m_options.heldLimit));
        m_pPool = &pool;
        SOpened opened = Open(path, false, 0);
        Emit(path, opened);
        m_pPool = nullptr;
        return opened.pEntries ? CClassSource::kindEntries : opened.source.m_kind;
    }

private:
    // Reads entry k of a source, for its read-ahead.
    struct SReadEntry {
        const CSourceWalk* walk;
        const CClassSource* source;
        Item operator()(CEntrySource& from, std::size_t k, bool ahead) const
        {
            return walk->ReadEntry(from, *source, k, ahead);
        }
    };
    // A source of entries and their reading, where neither moves: the readers refer to both.
    struct SEntries {
        CClassSource source;
        std::optional<CEntriesInOrder<Item, SReadEntry>> reading;
    };
    // What a path named, opened; for a class file, the class read; a source of entries
    // is in pEntries, its entries read ahead from now on.
    struct SOpened : SReadAhead {
        CClassSource source;
        Item item;
        std::unique_ptr<SEntries> pEntries;
    };

    // What an open source of entries holds, so that only so many are open ahead.
    static constexpr std::size_t kOpenSourceBytes = std::size_t{1} << 20;
    static constexpr std::size_t kBytesPerEntry = 128;

    static void Decode(Item& item, std::vector<std::uint8_t> bytes, std::uint64_t fileSize)
    {
        auto pClass = std::make_unique<CJavaClass>();
        pClass->LoadBuffer(std::move(bytes), fileSize);
        if (!pClass->HasMagic()) {
            item.outcome = SClassRead::outcomeNotClassFile;
            return;
        }
        pClass->Parse();
        item.outcome = pClass->StoppedEarly() ? SClassRead::outcomeDamaged : SClassRead::outcomeRead;
        item.heldBytes = CReaderThreads::kRecordPerImageByte * pClass->m_image.size();
        item.pClass = std::move(pClass);
    }

    // What the readers may hold ahead of the writer's turn: what is opened ahead, and the
    // entries of the sources opened ahead.
    std::size_t AheadLimit() const { return m_pPool->HeldLimit() / 2; }

    // Path number index of the run, opened ahead on a reader or in its turn.
    SOpened Open(const std::string& path, bool ahead, std::size_t index) const
    {
        SOpened opened;
        try {
            opened.source = CClassSource::Open(path);
            switch (opened.source.m_kind) {
            case CClassSource::kindClass:
                opened.item.modified = opened.source.m_modified;
                Decode(opened.item, std::move(opened.source.m_image), opened.source.m_fileSize);
                if (ahead && opened.item.Decoded())
                    m_mode.MakeAhead(path, opened.item);
                opened.heldBytes = opened.item.heldBytes;
                break;
            case CClassSource::kindEntries: {
                opened.heldBytes = kOpenSourceBytes + kBytesPerEntry * opened.source.m_pEntries->Entries().size();
                opened.pEntries = std::make_unique<SEntries>();
                SEntries& entries = *opened.pEntries;
                entries.source = std::move(opened.source);
                std::optional<CReaderPool::SPlace> place;
                if (m_pOpening)
                    place = m_pOpening->Within(index);
                entries.reading.emplace(*entries.source.m_pEntries, entries.source.m_listed.size(), m_pPool,
                                        SReadEntry{this, &entries.source}, place, AheadLimit());
                break;
            }
            case CClassSource::kindNone:
                break;
            }
        } catch (const std::bad_alloc&) {
            opened = SOpened();
            opened.source.m_reason = CMessages::kNoMemoryToRead;
        }
        return opened;
    }

    Item ReadEntry(CEntrySource& from, const CClassSource& source, std::size_t k, bool ahead) const
    {
        Item item;
        const std::size_t index = source.m_listed[k];
        if (m_options.leaveOut && m_options.leaveOut(from.Entries()[index])) {
            item.outcome = SClassRead::outcomeLeftOut;
            return item;
        }
        try {
            std::vector<std::uint8_t> bytes;
            if (!from.Read(index, bytes, &item.reason)) {
                item.outcome =
                    from.LastReadOverBudget() ? SClassRead::outcomeBudgetSpent : SClassRead::outcomeUnreadable;
                return item;
            }
            const std::uint64_t size = bytes.size();
            if (m_options.entryTimes)
                item.modified = from.ModifiedTime(index);
            Decode(item, std::move(bytes), size);
            if (ahead && item.Decoded())
                m_mode.MakeAhead(source.EntryPath(index), item);
        } catch (const std::bad_alloc&) {
            item = Item();
            item.outcome = SClassRead::outcomeNoMemory;
        }
        return item;
    }

    void Emit(const std::string& path, SOpened& opened)
    {
        if (opened.pEntries) {
            EmitEntries(*opened.pEntries);
            return;
        }
        switch (opened.source.m_kind) {
        case CClassSource::kindNone:
            if (!opened.source.m_bEmpty) {
                m_mode.Tell({SReadProblem::kindUnreadable, path, std::move(opened.source.m_reason)});
                return;
            }
            // What the folder passed over may be why it has no class.
            TellPassedOver(opened.source, path);
            m_mode.Tell({SReadProblem::kindEmpty, path, std::move(opened.source.m_reason)});
            return;
        case CClassSource::kindEntries:  // in pEntries
            return;
        case CClassSource::kindClass:
            EmitClass(path, opened.item, {});
            return;
        }
    }

    // False when the command stopped. entry is the class's name in its source, empty for a file.
    bool EmitClass(const std::string& path, Item& item, const std::string& entry)
    {
        switch (item.outcome) {
        case SClassRead::outcomeRead:
        case SClassRead::outcomeDamaged:
            return m_mode.Class(path, item);
        case SClassRead::outcomeNotClassFile:
            m_mode.Tell({SReadProblem::kindNotClassFile, path, CMessages::kNotClassFile, entry});
            break;
        case SClassRead::outcomeUnreadable:
        case SClassRead::outcomeBudgetSpent:
            m_mode.Tell({entry.empty() ? SReadProblem::kindUnreadable : SReadProblem::kindEntryUnreadable, path,
                         std::move(item.reason), entry});
            break;
        case SClassRead::outcomeNoMemory:
            m_mode.Tell({SReadProblem::kindNoMemory, path, CMessages::kNoMemoryToRead, entry});
            break;
        case SClassRead::outcomeLeftOut:
            break;
        }
        return true;
    }

    // What a folder's walk passed over, before its classes: the same in every command.
    void TellPassedOver(const CClassSource& source, const std::string& folder)
    {
        for (const SPassedOver& problem : source.m_problems) {
            const std::string path = folder.ends_with('/') ? folder + problem.path : folder + "/" + problem.path;
            m_mode.Tell({SReadProblem::kindPassedOver, path, problem.reason, problem.path, problem.unlisted});
        }
    }

    void EmitEntries(SEntries& entries)
    {
        CClassSource& source = entries.source;
        TellPassedOver(source, source.m_sourcePath);
        const std::size_t count = source.m_listed.size();
        // One damaged entry does not hide the others; a spent budget ends the source.
        // Entries from first on were not read.
        auto stopped = [&](std::size_t first, const std::string& reason) {
            SReadProblem problem{SReadProblem::kindStopped, source.m_sourcePath,
                                 CMessages::StoppedAfter(first, count, reason)};
            for (std::size_t k = first; k < count; ++k) {
                const std::size_t index = source.m_listed[k];
                const std::string& entry = source.m_pEntries->Entries()[index];
                if (!m_options.leaveOut || !m_options.leaveOut(entry))
                    problem.notRead.emplace_back(source.EntryPath(index), entry);
            }
            m_mode.Tell(std::move(problem));
        };
        auto emit = [&](std::size_t k, Item& item) {
            if (item.outcome == SClassRead::outcomeBudgetSpent) {
                stopped(k, item.reason);
                return false;
            }
            const std::size_t index = source.m_listed[k];
            if (!EmitClass(source.EntryPath(index), item, source.m_pEntries->Entries()[index])) {
                const std::string reason = m_mode.StopReason();
                if (!reason.empty())
                    stopped(k + 1, reason);
                return false;
            }
            return !m_mode.Stopped();
        };
        entries.reading->Emit(emit);
    }

    Mode& m_mode;
    SOptions m_options;
    CReaderPool* m_pPool = nullptr;  // the run's readers, while it runs
    const COrderedReadAhead<SOpened>* m_pOpening = nullptr;  // what opens the run's paths ahead
};
