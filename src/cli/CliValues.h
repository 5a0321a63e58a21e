#pragma once
// The words of the command line and of the settings document for the
// device's codes: one table per setting, read both ways.
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

struct TCliWord {
    const char* Word;
    int Code;
};

class TCliChoice {
public:
    constexpr TCliChoice(const char* what, std::span<const TCliWord> words) : What(what), m_Words(words) {}
    std::optional<int> Code(const QString& word) const;
    // The word of a code; "unknown (N)" for a code the table lacks.
    QString Word(int code) const;
    // "ap|client", for help texts and messages.
    QString Words() const;

    const char* What; // "--security", for messages

private:
    std::span<const TCliWord> m_Words;
};

namespace CliWords {
extern const TCliChoice Mode;         // ap, client
extern const TCliChoice Security;     // none, wep, wpa-psk
extern const TCliChoice WepAuth;      // open, shared, auto
extern const TCliChoice Wpa;          // wpa, wpa2, any
extern const TCliChoice Cipher;       // tkip, aes, any
// The wireless modes the wizard offers (bgn, bg, n).
extern const TCliChoice WirelessMode;
}
