/*
 * After the first failed write, later text is dropped unwritten, and the error kept is never
 * replaced.
 */
#include "TextOut.h"

#include <cerrno>

bool CTextOut::Flush()
{
    if (m_error == 0 && !m_buffer.empty()) {
        errno = 0;
        if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
            m_error = errno ? errno : EIO;
    }
    m_buffer.clear();
    if (m_error == 0 && std::fflush(m_file) != 0)
        m_error = errno ? errno : EIO;
    return m_error == 0;
}
