#pragma once

#include <cstdio>
#include <string>

// Text on its way to a stream: gathered in a buffer that the caller appends
// to, written out in large pieces, and the first write error kept, so that a
// full disk is told once and the work stops instead of going on unseen.
class CTextOut
{
public:
    explicit CTextOut(std::FILE* file) : m_file(file) {}
    ~CTextOut() { Flush(); }
    CTextOut(const CTextOut&) = delete;
    CTextOut& operator=(const CTextOut&) = delete;

    std::string& Buffer() { return m_buffer; }
    // Writes the buffer out once it holds a large piece; false once any write failed.
    bool Spill()
    {
        if (m_buffer.size() >= kPiece)
            Flush();
        return m_error == 0;
    }
    // Writes everything gathered and flushes the stream; false once any write failed.
    bool Flush();
    // The errno of the first failed write, or 0.
    int Error() const { return m_error; }

private:
    static constexpr std::size_t kPiece = 64 * 1024;
    std::FILE* m_file;
    std::string m_buffer;
    int m_error = 0;
};
