#include "ClassArchive.h"
#include "ZipOpener.h"

#include <zip.h>

#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

// The program's own definitions: the archive library (and what it pulls in) is
// loaded on the first archive opened, never for plain class files. The program
// does not link it; the calls the archive reader makes go through the
// definitions below to the library loaded then.
namespace {

#define TESSARIN_ZIP_CALLS(X)                                                                                       \
    X(zip_discard) X(zip_error_code_system) X(zip_error_code_zip) X(zip_error_fini) X(zip_error_init)                \
    X(zip_error_init_with_code) X(zip_error_strerror) X(zip_error_system_type) X(zip_fclose) X(zip_file_get_error)   \
    X(zip_fopen_index) X(zip_fread) X(zip_get_error) X(zip_get_name) X(zip_get_num_entries) X(zip_open_from_source)  \
    X(zip_source_filep_create) X(zip_source_free) X(zip_stat_index) X(zip_stat_init)

struct SZipCalls
{
#define TESSARIN_ZIP_POINTER(name) decltype(&::name) name = nullptr;
    TESSARIN_ZIP_CALLS(TESSARIN_ZIP_POINTER)
#undef TESSARIN_ZIP_POINTER
};

SZipCalls g_zip;

// Loads the library once; false, with pError set, when it or one of its calls is missing.
bool LoadZip(std::string* pError)
{
    static std::once_flag once;
    static std::string error;
    std::call_once(once, [] {
        // By its soname, as the dynamic linker would have found it had the program linked it.
        void* library = dlopen(TESSARIN_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            error = why ? why : TESSARIN_LIBZIP_SONAME ": cannot be opened";
            return;
        }
        SZipCalls calls;
#define TESSARIN_ZIP_LOOKUP(name)                                                                                   \
    calls.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                         \
    if (!calls.name) {                                                                                               \
        error = TESSARIN_LIBZIP_SONAME ": no " #name;                                                                \
        return;                                                                                                      \
    }
        TESSARIN_ZIP_CALLS(TESSARIN_ZIP_LOOKUP)
#undef TESSARIN_ZIP_LOOKUP
        g_zip = calls;
    });
    if (error.empty())
        return true;
    if (pError)
        *pError = error;
    return false;
}

// Every call is made on an archive opened after the library was loaded.
const SZipCalls& Zip()
{
    if (!g_zip.zip_open_from_source)
        std::abort();
    return g_zip;
}

}  // namespace

std::unique_ptr<CEntrySource> CZipOpener::Open(const std::string& path, const CRegularFile& file, std::string* pReason)
{
    std::string error;
    if (!LoadZip(&error)) {
        if (pReason)
            *pReason = "cannot load the archive reader: " + error;
        return nullptr;
    }
    return CClassArchive::Opened(path, file, pReason);
}

void zip_discard(zip_t* archive) { Zip().zip_discard(archive); }
int zip_error_code_system(const zip_error_t* error) { return Zip().zip_error_code_system(error); }
int zip_error_code_zip(const zip_error_t* error) { return Zip().zip_error_code_zip(error); }
void zip_error_fini(zip_error_t* error) { Zip().zip_error_fini(error); }
void zip_error_init(zip_error_t* error) { Zip().zip_error_init(error); }
void zip_error_init_with_code(zip_error_t* error, int code) { Zip().zip_error_init_with_code(error, code); }
const char* zip_error_strerror(zip_error_t* error) { return Zip().zip_error_strerror(error); }
int zip_error_system_type(const zip_error_t* error) { return Zip().zip_error_system_type(error); }
int zip_fclose(zip_file_t* file) { return Zip().zip_fclose(file); }
zip_error_t* zip_file_get_error(zip_file_t* file) { return Zip().zip_file_get_error(file); }
zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags)
{
    return Zip().zip_fopen_index(archive, index, flags);
}
zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t size) { return Zip().zip_fread(file, buffer, size); }
zip_error_t* zip_get_error(zip_t* archive) { return Zip().zip_get_error(archive); }
const char* zip_get_name(zip_t* archive, zip_uint64_t index, zip_flags_t flags)
{
    return Zip().zip_get_name(archive, index, flags);
}
zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t flags) { return Zip().zip_get_num_entries(archive, flags); }
zip_t* zip_open_from_source(zip_source_t* source, int flags, zip_error_t* error)
{
    return Zip().zip_open_from_source(source, flags, error);
}
zip_source_t* zip_source_filep_create(FILE* stream, zip_uint64_t start, zip_int64_t length, zip_error_t* error)
{
    return Zip().zip_source_filep_create(stream, start, length, error);
}
void zip_source_free(zip_source_t* source) { Zip().zip_source_free(source); }
int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat)
{
    return Zip().zip_stat_index(archive, index, flags, stat);
}
void zip_stat_init(zip_stat_t* stat) { Zip().zip_stat_init(stat); }
