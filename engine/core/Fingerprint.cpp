/*
 * Hashes a byte stream eight bytes at a time into a 64-bit state. Add mixes whole words and holds
 * leftovers in a tail, which AddEnd folds in together with the field length; Value and Hex finish
 * on a copy, so adding can continue afterwards.
 */
#include "engine/core/Fingerprint.h"

namespace engine {

namespace {

std::uint64_t Avalanche(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

std::uint64_t LoadLittle(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

}  // namespace

void Fingerprint::Mix(std::uint64_t word) {
    m_state = Avalanche(m_state ^ (word + 0x9e3779b97f4a7c15ull + (m_state << 6) + (m_state >> 2)));
}

void Fingerprint::Add(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    m_length += n;
    // Completes a word left over from an earlier Add. With 3 bytes held and 10 arriving, 5 fill
    // the word and the other 5 become the new tail.
    while (n > 0 && m_tailSize > 0 && m_tailSize < 8) {
        m_tail[m_tailSize++] = *p++;
        --n;
        if (m_tailSize == 8) {
            Mix(LoadLittle(m_tail));
            m_tailSize = 0;
        }
    }
    while (n >= 8) {
        Mix(LoadLittle(p));
        p += 8;
        n -= 8;
    }
    while (n > 0) {
        m_tail[m_tailSize++] = *p++;
        --n;
    }
}

void Fingerprint::AddEnd() {
    // The field's length, not a byte value, marks its end: "ab" + "c" and "a" + "bc" differ.
    std::uint64_t tail = 0;
    for (int i = m_tailSize - 1; i >= 0; --i)
        tail = (tail << 8) | m_tail[i];
    // The tail has at most 7 bytes, leaving the top byte free for their count.
    Mix(tail ^ (static_cast<std::uint64_t>(m_tailSize) << 56));
    Mix(m_length ^ 0xa0761d6478bd642full);
    m_tailSize = 0;
    m_length = 0;
}

std::uint64_t Fingerprint::Value() const {
    Fingerprint copy = *this;
    copy.AddEnd();
    return Avalanche(copy.m_state);
}

std::string Fingerprint::Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uint64_t v = Value();
    std::string out(16, '0');
    // Fills from the right because the lowest four bits are the last digit.
    for (int i = 15; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = kDigits[v & 15];
        v >>= 4;
    }
    return out;
}

}  // namespace engine
