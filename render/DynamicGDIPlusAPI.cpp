// SPDX-License-Identifier: MIT
#include "render/DynamicGDIPlusAPI.h"

#include "render/CairoApi.h"
#include "render/CairoBackend.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

namespace rondex {

namespace {

std::mutex BindingLock;
TGdiPlusEntries Table{};
// The bound handle: the opened library, or PseudoHandle for a table handed in.
std::atomic<void*> Handle{nullptr};
// The opened library stays open while any binding is counted, even when a
// handed-in table took over from it, so it is closed exactly once.
void* Library = nullptr;
std::int32_t Count = 0;
std::atomic<std::uint64_t> Generation{0};
std::optional<std::string> NameSetting;
char PseudoHandle;

constexpr const char* DefaultLibrary = "libcairo.so.2";

std::string NameLocked() {
    if (NameSetting) return *NameSetting;
    if (const char* env = std::getenv("RONDEX_RENDERER_LIBRARY")) return env;
    return DefaultLibrary;
}

void InstallTable(const TGdiPlusEntries& Entries) {
    if (!(Table == Entries)) {
        Table = Entries;
        ++Generation;
    }
}

bool CompleteTable(const TGdiPlusEntries& e) {
    // Every slot is a function pointer, so a byte-wise look at each slot is
    // enough to find an empty one without listing all 29 by name.
    using Slot = void (*)();
    static_assert(sizeof(TGdiPlusEntries) == 29 * sizeof(Slot));
    const auto* bytes = reinterpret_cast<const unsigned char*>(&e);
    for (std::size_t i = 0; i < 29; ++i) {
        Slot s;
        std::memcpy(&s, bytes + i * sizeof(Slot), sizeof(Slot));
        if (!s) return false;
    }
    return true;
}

} // namespace

const TGdiPlusEntries& GdiPlus() {
    return Table;
}

bool LoadGdiPlus() {
    std::lock_guard lock(BindingLock);
    ++Count;
    if (Handle.load() == nullptr) {
        const std::string name = NameLocked();
        void* lib = name.empty() ? nullptr : dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (lib) {
            TCairoApi api{};
            if (cairo_backend::Resolve(lib, api)) {
                // A renderer that has drawn stays mapped for the rest of the
                // process: cairo and fontconfig keep their font caches in
                // their own static data for the process's lifetime, and
                // unmapping it at the last unload would only turn every
                // cached object into a leak (a later bind finds it mapped).
                // The binding itself still ends with the last unload.
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                cairo_backend::Install(api);
                Library = lib;
                InstallTable(cairo_backend::Entries());
                Handle = lib;
            } else {
                dlclose(lib);
            }
        }
    }
    return GdiPlusLoaded();
}

void UnloadGdiPlus() {
    std::lock_guard lock(BindingLock);
    if (Count > 0) --Count;
    if (Handle.load() != nullptr && Count == 0) {
        InstallTable(TGdiPlusEntries{});
        cairo_backend::Clear();
        if (Library) dlclose(Library);
        Library = nullptr;
        Handle = nullptr;
    }
}

void FinalizeGdiPlus() {
    while (GdiPlusRefCount() > 0)
        UnloadGdiPlus();
}

bool GdiPlusLoaded() {
    return Handle.load() != nullptr;
}

std::int32_t GdiPlusRefCount() {
    std::lock_guard lock(BindingLock);
    return Count;
}

std::uint64_t GdiPlusGeneration() {
    return Generation.load();
}

void SetRendererLibraryName(std::string Name) {
    std::lock_guard lock(BindingLock);
    NameSetting = std::move(Name);
}

void ResetRendererLibraryName() {
    std::lock_guard lock(BindingLock);
    NameSetting.reset();
}

std::string RendererLibraryName() {
    std::lock_guard lock(BindingLock);
    return NameLocked();
}

bool BindGdiPlusEntries(const TGdiPlusEntries& Entries) {
    if (!CompleteTable(Entries)) return false;
    std::lock_guard lock(BindingLock);
    InstallTable(Entries);
    ++Count;
    if (Handle.load() == nullptr) Handle = &PseudoHandle;
    return true;
}

bool BindLinkedCairo(const TCairoApi& Api) {
    if (!cairo_backend::Complete(Api)) return false;
    std::lock_guard lock(BindingLock);
    cairo_backend::Install(Api);
    InstallTable(cairo_backend::Entries());
    ++Count;
    if (Handle.load() == nullptr) Handle = &PseudoHandle;
    return true;
}

const TGdiPlusEntries& CairoGdiPlusEntries() {
    static const TGdiPlusEntries none{};
    return cairo_backend::Installed() ? cairo_backend::Entries() : none;
}

// A block remembers the GdipFree of the table that allocated it, so a wrapper
// that outlives its binding (or sees another table bound) is still freed by
// the allocator that made it. Those functions live in this library or in the
// program, never in the renderer library, so they outlast a dlclose.
namespace {
using FreeFn = void (*)(void*);
constexpr std::size_t BlockHeader = alignof(std::max_align_t);
static_assert(BlockHeader >= sizeof(FreeFn));
} // namespace

void* TGdiplusBase::operator new(std::size_t Size) {
    const TGdiPlusEntries& e = GdiPlus();
    void* (*alloc)(std::size_t) = e.GdipAlloc;
    FreeFn release = e.GdipFree;
    if (!alloc || !release) throw std::bad_alloc();
    auto* raw = static_cast<unsigned char*>(alloc(Size + BlockHeader));
    if (!raw) throw std::bad_alloc();
    std::memcpy(raw, &release, sizeof release);
    return raw + BlockHeader;
}

void TGdiplusBase::operator delete(void* Ptr) noexcept {
    if (!Ptr) return;
    auto* raw = static_cast<unsigned char*>(Ptr) - BlockHeader;
    FreeFn release;
    std::memcpy(&release, raw, sizeof release);
    release(raw);
}

std::int32_t ClassicSystemColor(std::int32_t Index) {
    // 0x00BBGGRR, indexed like GetSysColor.
    static constexpr std::int32_t Classic[31] = {
        0xC8C8C8, // scroll bar
        0x000000, // background
        0xD1B499, // active caption
        0xDBCDBF, // inactive caption
        0xF0F0F0, // menu
        0xFFFFFF, // window
        0x646464, // window frame
        0x000000, // menu text
        0x000000, // window text
        0x000000, // caption text
        0xB4B4B4, // active border
        0xFCF7F4, // inactive border
        0xABABAB, // application workspace
        0xFF9933, // highlight
        0xFFFFFF, // highlight text
        0xF0F0F0, // button face
        0xA0A0A0, // button shadow
        0x6D6D6D, // grey text
        0x000000, // button text
        0x000000, // inactive caption text
        0xFFFFFF, // button highlight
        0x696969, // 3D dark shadow
        0xE3E3E3, // 3D light
        0x000000, // info text
        0xE1FFFF, // info background
        0x000000, // (unused)
        0xCC6600, // hot light
        0xEAD1B9, // gradient active caption
        0xF2E4D7, // gradient inactive caption
        0xFF9933, // menu highlight
        0xF0F0F0, // menu bar
    };
    return Index >= 0 && Index < 31 ? Classic[Index] : 0x000000;
}

std::uint32_t ToRendererColor(std::int32_t Color,
                              const std::function<std::int32_t(std::int32_t Index)>& SystemColor) {
    if (Color < 0) {
        const std::int32_t index = Color & 0xFF;
        Color = SystemColor ? SystemColor(index) : ClassicSystemColor(index);
    }
    const auto c = static_cast<std::uint32_t>(Color);
    return 0xFF000000u | (c & 0xFFu) << 16 | (c >> 8 & 0xFFu) << 8 | (c >> 16 & 0xFFu);
}

} // namespace rondex
