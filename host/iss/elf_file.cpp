/*
 * Reads a whole ELF file into memory, checks its header, and copies out what outlives the buffer:
 * the entry point, the loadable segments and the named symbols. The lookups use nothing but those
 * copies, so they have meaning after a load that returned true. Function symbols are held twice:
 * in symbols_ in table order for lookup by exact name, and in functions_ sorted by address, which
 * the binary search from address to name depends on.
 */
#include "iss/elf_file.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace iss {
namespace {

// Copies the bytes out instead of casting a pointer, so offset needs no alignment. On false, *out
// is left as it was.
template <typename T>
bool read_at(const std::vector<uint8_t>& file, uint64_t offset, T* out) {
    // Testing offset first keeps the subtraction from wrapping. In a 100-byte file, offset 90
    // leaves 10 bytes, so a 16-byte T is refused.
    if (offset > file.size() || file.size() - offset < sizeof(T)) {
        return false;
    }
    std::memcpy(out, file.data() + offset, sizeof(T));
    return true;
}

// These structs mirror the file's records and are filled by a raw copy, so field order and widths
// must stay as they are. The fields fall on natural alignment without padding (Ehdr is 52 bytes,
// Sym 16), and values are not swapped, which needs a little-endian host.
struct Ehdr {
    uint8_t ident[16];
    uint16_t type, machine;
    uint32_t version, entry, phoff, shoff, flags;
    uint16_t ehsize, phentsize, phnum, shentsize, shnum, shstrndx;
};
struct Phdr {
    uint32_t type, offset, vaddr, paddr, filesz, memsz, flags, align;
};
struct Shdr {
    uint32_t name, type, flags, addr, offset, size, link, info, addralign, entsize;
};
struct Sym {
    uint32_t name, value, size;
    uint8_t info, other;
    uint16_t shndx;
};

constexpr uint32_t kPtLoad = 1;
constexpr uint32_t kShtSymtab = 2;
constexpr uint16_t kEmArm = 40;

}  // namespace

// A file that fails the header check leaves the earlier contents alone. A bad program header is
// found after entry_ and segments_ have been replaced, so use the results only on true.
bool ElfFile::load(const std::string& path, std::string* error) {
    std::vector<uint8_t> file;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *error = "cannot open " + path;
        return false;
    }
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        file.insert(file.end(), buffer, buffer + n);
    }
    std::fclose(f);
    Ehdr eh;
    if (!read_at(file, 0, &eh) ||
        std::memcmp(eh.ident,
                    "\x7f"
                    "ELF",
                    4) != 0 ||
        eh.ident[4] != 1 || eh.ident[5] != 1 || eh.machine != kEmArm) {
        *error = path + ": not a 32-bit little-endian ARM ELF file";
        return false;
    }
    entry_ = eh.entry;
    segments_.clear();
    for (unsigned i = 0; i < eh.phnum; i++) {
        Phdr ph;
        // The sum is formed in 64 bits because 32-bit header values could wrap back into the file.
        // The step is the file's own phentsize, not sizeof(Phdr).
        if (!read_at(file, uint64_t(eh.phoff) + uint64_t(i) * eh.phentsize, &ph)) {
            *error = path + ": truncated program headers";
            return false;
        }
        if (ph.type != kPtLoad || ph.memsz == 0) {
            continue;
        }
        // filesz may be less than memsz: with 0x100 and 0x180, bytes gets 0x100 and the loader
        // owes 0x80 zeros.
        if (uint64_t(ph.offset) + ph.filesz > file.size() || ph.filesz > ph.memsz) {
            *error = path + ": a segment lies outside the file";
            return false;
        }
        ElfSegment seg;
        seg.address = ph.paddr;
        seg.memory_size = ph.memsz;
        seg.bytes.assign(file.begin() + ph.offset, file.begin() + ph.offset + ph.filesz);
        segments_.push_back(std::move(seg));
    }
    symbols_.clear();
    functions_.clear();
    // Symbols are optional, so an unreadable section header or string table is skipped instead of
    // failing the load; a stripped image loads with empty symbol lists.
    for (unsigned i = 0; i < eh.shnum; i++) {
        Shdr sh;
        if (!read_at(file, uint64_t(eh.shoff) + uint64_t(i) * eh.shentsize, &sh) ||
            sh.type != kShtSymtab) {
            continue;
        }
        Shdr strtab;
        if (!read_at(file, uint64_t(eh.shoff) + uint64_t(sh.link) * eh.shentsize, &strtab)) {
            continue;
        }
        for (uint64_t at = sh.offset; at + sizeof(Sym) <= uint64_t(sh.offset) + sh.size;
             at += sizeof(Sym)) {
            Sym sym;
            // Section index 0 marks a symbol that is referenced but not defined here, so it has no
            // address to offer.
            if (!read_at(file, at, &sym) || sym.shndx == 0 || sym.name >= strtab.size) {
                continue;
            }
            const uint64_t name_at = uint64_t(strtab.offset) + sym.name;
            if (name_at >= file.size()) {
                continue;
            }
            const char* name = reinterpret_cast<const char*>(file.data() + name_at);
            // The bound stops a name without a terminator at the end of the file.
            size_t len = strnlen(name, file.size() - name_at);
            ElfSymbol s;
            s.name.assign(name, len);
            // The low four bits of info are the symbol's type, 2 being a function. A function's
            // value carries the Thumb bit: 0x08000101 is stored as 0x08000100.
            s.function = (sym.info & 0xF) == 2;
            s.address = s.function ? sym.value & ~1u : sym.value;
            s.size = sym.size;
            if (s.name.empty() || s.name[0] == '$') {
                continue;  // mapping symbols
            }
            if (s.function) {
                functions_.push_back(s);
            }
            symbols_.push_back(std::move(s));
        }
    }
    std::sort(functions_.begin(), functions_.end(),
              [](const ElfSymbol& a, const ElfSymbol& b) { return a.address < b.address; });
    return true;
}

// Scans in table order, so when several symbols share a name the first one wins.
bool ElfFile::find(const std::string& name, uint32_t* address, uint32_t* size) const {
    for (const ElfSymbol& s : symbols_) {
        if (s.name == name) {
            *address = s.address;
            if (size != nullptr) {
                *size = s.size;
            }
            return true;
        }
    }
    return false;
}

// Walks functions_ in address order and returns the lowest match, demangling names as it goes.
// "iss::(anonymous namespace)::foo(int)" is reduced to "iss::foo(int)", then "iss::foo", then
// "foo".
bool ElfFile::find_function(const std::string& name, uint32_t* address) const {
    for (const ElfSymbol& s : functions_) {
        std::string plain = s.name;
        int status = 0;
        char* d = abi::__cxa_demangle(s.name.c_str(), nullptr, nullptr, &status);
        if (status == 0 && d != nullptr) {
            plain = d;
            // This must go before the cut at '(', which would otherwise land on its own
            // parenthesis and lose the function's name.
            const std::string anonymous = "(anonymous namespace)::";
            for (size_t at; (at = plain.find(anonymous)) != std::string::npos;) {
                plain.erase(at, anonymous.size());
            }
            plain = plain.substr(0, plain.find('('));
            size_t colon = plain.rfind("::");
            if (colon != std::string::npos) {
                plain = plain.substr(colon + 2);
            }
        }
        std::free(d);
        if (s.name == name || plain == name) {
            *address = s.address;
            return true;
        }
    }
    return false;
}

std::string ElfFile::function_at(uint32_t address) const {
    address &= ~1u;
    // Finds the first function that starts beyond the address; the one before it is the last to
    // start at or below it.
    auto it = std::upper_bound(functions_.begin(), functions_.end(), address,
                               [](uint32_t a, const ElfSymbol& s) { return a < s.address; });
    if (it == functions_.begin()) {
        return "";
    }
    --it;
    // A symbol of size 0 matches its start address alone. For a function at 0x100 of size 0x20,
    // 0x112 gives "+0x12" and 0x120 gives an empty string.
    if (address >= it->address + (it->size != 0 ? it->size : 1)) {
        return "";
    }
    char offset[16];
    std::snprintf(offset, sizeof offset, "+0x%x", address - it->address);
    return it->name + offset;
}

}  // namespace iss
