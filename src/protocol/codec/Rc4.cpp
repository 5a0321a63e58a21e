#include "Rc4.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// Key bytes past the 256th never reach the schedule.
constexpr std::size_t ScheduledKeyBytes = 256;

// The schedule of the last key used on this thread. Requests and replies of
// a session share one password, so most datagrams skip the key scheduling;
// each still works on a copy and starts at the first keystream byte.
class Rc4ScheduleCache {
public:
    const Rc4State& For(const uint8_t* key, std::size_t keyLength)
    {
        if (keyLength == 0) {
            key = reinterpret_cast<const uint8_t*>(Rc4FixedKey.data());
            keyLength = Rc4FixedKey.size();
        }
        const std::size_t used = std::min(keyLength, ScheduledKeyBytes);
        if (!m_Valid || used != m_KeyLength || std::memcmp(key, m_Key, used) != 0) {
            Rc4Init(key, keyLength, m_Schedule);
            std::memcpy(m_Key, key, used);
            m_KeyLength = used;
            m_Valid = true;
        }
        return m_Schedule;
    }

private:
    bool m_Valid = false;
    uint8_t m_Key[ScheduledKeyBytes];
    std::size_t m_KeyLength = 0;
    Rc4State m_Schedule;
};
}

void Rc4Init(const uint8_t* key, std::size_t keyLength, Rc4State& state)
{
    if (keyLength == 0) { // no key position to cycle through
        key = reinterpret_cast<const uint8_t*>(Rc4FixedKey.data());
        keyLength = Rc4FixedKey.size();
    }
    for (int n = 0; n < 256; ++n)
        state.S[n] = uint8_t(n);
    state.i = 0;
    state.j = 0;
    uint8_t j = 0;
    std::size_t k = 0;
    for (int n = 0; n < 256; ++n) {
        j = uint8_t(j + key[k] + state.S[n]);
        std::swap(state.S[n], state.S[j]);
        k = (k + 1) % keyLength;
    }
}

void Rc4Crypt(uint8_t* data, std::size_t length, Rc4State& state)
{
    uint8_t i = state.i;
    uint8_t j = state.j;
    for (std::size_t n = 0; n < length; ++n) {
        i = uint8_t(i + 1);
        j = uint8_t(j + state.S[i]);
        std::swap(state.S[i], state.S[j]);
        data[n] ^= state.S[uint8_t(state.S[i] + state.S[j])];
    }
    state.i = i;
    state.j = j;
}

void ApplyRc4(const uint8_t* key, std::size_t keyLength, uint8_t* data, std::size_t length)
{
    if (length == 0)
        return;
    thread_local Rc4ScheduleCache cache;
    Rc4State state = cache.For(key, keyLength); // an empty key takes the fixed one
    Rc4Crypt(data, length, state);
}
