#include "Rc4.h"

#include <utility>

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
    Rc4State state;
    Rc4Init(key, keyLength, state); // an empty key takes the fixed one
    Rc4Crypt(data, length, state);
}
