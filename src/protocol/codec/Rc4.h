#pragma once
// RC4 stream cipher for the datagram payloads.
#include <cstddef>
#include <cstdint>
#include <string_view>

struct Rc4State {
    uint8_t S[256];
    uint8_t i;
    uint8_t j;
};

// Used whenever the caller's key is empty.
inline constexpr std::string_view Rc4FixedKey = "qarvneltoz2719bxcmpw";

// Key scheduling; an empty key schedules the fixed key.
void Rc4Init(const uint8_t* key, std::size_t keyLength, Rc4State& state);
// Keystream XORed into data in place.
void Rc4Crypt(uint8_t* data, std::size_t length, Rc4State& state);
// The key's schedule (the fixed key for an empty one), then the keystream
// over data from its first byte: no state carries over between calls. Enciphering and deciphering are the same call.
void ApplyRc4(const uint8_t* key, std::size_t keyLength, uint8_t* data, std::size_t length);
