#pragma once

#include <cstdint>
#include <string_view>

typedef struct _IBusEngine IBusEngine;

namespace brelin {

// The signals an engine sends its client through ibus-daemon, made as libibus's engine calls make
// them (commit_text, delete_surrounding_text, update_preedit_text_with_mode, forward_key_event) but
// without an IBusText object per call, its serialization and the varargs builders: on a key that
// edits, those cost the engine about as much as its own work and a third of the send itself. The
// messages are the same, value for value; the tests compare them with libibus's own.
namespace IbusSignals {

void commitText(IBusEngine* engine, std::string_view text);
// Deletes `count` characters from `offset` characters after the caret (negative: before it).
void deleteSurroundingText(IBusEngine* engine, int offset, unsigned count);
void forwardKeyEvent(IBusEngine* engine, std::uint32_t keyval, std::uint32_t keycode, std::uint32_t state);
// Shows `text`, `length` characters long, underlined as the text being composed, with the caret at
// its end; empty hides it. What is shown goes in when the client's focus goes or it resets.
void updatePreeditText(IBusEngine* engine, std::string_view text, unsigned length);

} // namespace IbusSignals

} // namespace brelin
