// The ARM image's ELF file as chip mode needs it: the loadable segments and
// the symbol table (functions for reports, variables the simulator watches).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iss {

struct ElfSegment {
    uint32_t address = 0;  // where it is loaded (its physical address)
    std::vector<uint8_t> bytes;
    uint32_t memory_size = 0;  // bytes past the file's are zero
};

struct ElfSymbol {
    std::string name;
    uint32_t address = 0;  // Thumb bit cleared for functions
    uint32_t size = 0;
    bool function = false;
};

class ElfFile {
  public:
    // False, with *error, when the file is not a 32-bit little-endian ARM
    // executable.
    bool load(const std::string& path, std::string* error);

    uint32_t entry() const { return entry_; }
    const std::vector<ElfSegment>& segments() const { return segments_; }
    // The symbol's address; false when the image has none of that name.
    bool find(const std::string& name, uint32_t* address, uint32_t* size = nullptr) const;
    // A function by its symbol or by its plain name as the source spells it
    // ("update_task_write_917" for a function in an anonymous namespace);
    // false when none has it.
    bool find_function(const std::string& name, uint32_t* address) const;
    // The function holding address, "name+0x12"; empty when none does.
    std::string function_at(uint32_t address) const;

  private:
    uint32_t entry_ = 0;
    std::vector<ElfSegment> segments_;
    std::vector<ElfSymbol> symbols_;    // by name order not kept
    std::vector<ElfSymbol> functions_;  // sorted by address
};

}  // namespace iss
