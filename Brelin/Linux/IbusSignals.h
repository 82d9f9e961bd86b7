#pragma once

#include <array>
#include <cstdint>
#include <string_view>

typedef struct _IBusEngine IBusEngine;
typedef struct _GDBusMessage GDBusMessage;
typedef struct _GVariant GVariant;

namespace brelin {

// The signals one engine object sends its client through ibus-daemon, made as libibus's engine
// calls make them (commit_text, delete_surrounding_text, update_preedit_text_with_mode,
// forward_key_event) but without an IBusText object per call, its serialization and the varargs
// builders, and copied from a message made once instead of made anew with every header checked: on
// a key that edits, that work cost the engine about as much as its own and a third of the send
// itself. The messages are the same, value for value; the tests compare them with libibus's own. They
// go out on the connection the engine object was made on, the only one an IBus factory gives it.
// Unlike libibus's delete_surrounding_text, a deletion leaves libibus's copy of the client's text
// alone: this program keeps its own (IbusEngine) and never reads that one.
class IbusSignals {
public:
    explicit IbusSignals(IBusEngine* engine) : engine_(engine) {}
    ~IbusSignals();
    IbusSignals(const IbusSignals&) = delete;
    IbusSignals& operator=(const IbusSignals&) = delete;

    void commitText(std::string_view text);
    // Deletes `count` characters from `offset` characters after the caret (negative: before it).
    void deleteSurroundingText(int offset, unsigned count);
    void forwardKeyEvent(std::uint32_t keyval, std::uint32_t keycode, std::uint32_t state);
    // Shows `text`, `length` characters long, underlined as the text being composed, with the caret
    // at its end; empty hides it. What is shown goes in when the client's focus goes or it resets.
    void updatePreeditText(std::string_view text, unsigned length);

private:
    enum Signal { commit, deleteSurrounding, forwardKey, updatePreedit, signalCount };
    void emit(Signal signal, GVariant* parameters);

    IBusEngine* engine_;
    // Each signal's message without a body, made at its first use.
    std::array<GDBusMessage*, signalCount> blanks_{};
};

} // namespace brelin
