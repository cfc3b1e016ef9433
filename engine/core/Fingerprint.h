#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A 64-bit fingerprint of a stream of bytes: equal streams give equal fingerprints, and any change
// to one almost surely changes it. Not a defence against a file made to collide; for telling whether
// two runs started from the same things. Feeding the bytes in pieces gives the same value as feeding
// them at once.
class Fingerprint {
public:
    void Add(std::string_view bytes);
    // A separator that no run of bytes makes: ends one field of a stream of fields.
    void AddEnd();
    std::uint64_t Value() const;
    // Value() as 16 lower-case hexadecimal digits.
    std::string Hex() const;

private:
    void Mix(std::uint64_t word);

    std::uint64_t m_state = 0x9e3779b97f4a7c15ull;
    std::uint64_t m_length = 0;
    unsigned char m_tail[8] = {};
    int m_tailSize = 0;
};

}  // namespace engine
