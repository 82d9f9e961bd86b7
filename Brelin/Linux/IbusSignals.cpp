/*
 * Builds the bodies of four engine signals as GVariant trees and sends them straight over the
 * engine's D-Bus connection. Each public method packs its arguments into a tuple and passes it to
 * emit, which puts it on a copy of that signal's blank message. Ownership follows GVariant's
 * floating references: a fresh value belongs to the container or message it is put in, while the
 * shared constants hold a reference of their own and outlive every tree they appear in.
 */
#include "Brelin/Linux/IbusSignals.h"

#include <algorithm>
#include <array>
#include <ibus.h>

namespace brelin {

namespace {

// Made once and kept for the life of the program: every text shares them.
GVariant* kept(GVariant* value) {
    // Sinking turns the floating reference into one owned here. Containers then add their own
    // reference instead of taking this one, so freeing a message leaves the constant intact.
    return g_variant_ref_sink(value);
}

GVariant* string(std::string_view text) {
    // A string_view need not end in a null byte, so the text is copied to get one; the variant
    // takes over that copy and frees it.
    return g_variant_new_take_string(g_strndup(text.data(), text.size()));
}

GVariant* noAttachments() {
    // An empty array has no child to infer its type from, so the element type is spelled out.
    static GVariant* none = kept(g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0));
    return none;
}

// An IBusSerializable as libibus writes it: its type's name, its attachments (never any here), then
// its own fields.
template <std::size_t fields> GVariant* serializable(GVariant* name, std::array<GVariant*, fields> values) {
    // The first two places are the common header and the fields follow from index 2: an attribute
    // with 4 fields becomes a tuple of 6.
    std::array<GVariant*, fields + 2> children{name, noAttachments()};
    std::ranges::copy(values, children.begin() + 2);
    return g_variant_new_tuple(children.data(), children.size());
}

GVariant* attributeList(GVariant* const* attributes, std::size_t count) {
    static GVariant* name = kept(g_variant_new_string("IBusAttrList"));
    return serializable<1>(name, {g_variant_new_array(G_VARIANT_TYPE_VARIANT, attributes, count)});
}

GVariant* text(std::string_view content, GVariant* attributes) {
    static GVariant* name = kept(g_variant_new_string("IBusText"));
    return serializable<2>(name, {string(content), attributes});
}

// The IBusText values the signals carry, as ibus_serializable_serialize makes them.
GVariant* plainText(std::string_view content) {
    static GVariant* noAttributes = kept(g_variant_new_variant(attributeList(nullptr, 0)));
    return text(content, noAttributes);
}

// libibus leaves an empty range out.
GVariant* underlinedText(std::string_view content, unsigned length) {
    if (length == 0)
        return plainText(content);
    static GVariant* name = kept(g_variant_new_string("IBusAttribute"));
    // The last two fields are the start and the end of the range, the end not included: length 3
    // underlines characters 0, 1 and 2.
    GVariant* underline =
        g_variant_new_variant(serializable<4>(name, {g_variant_new_uint32(IBUS_ATTR_TYPE_UNDERLINE),
                                                     g_variant_new_uint32(IBUS_ATTR_UNDERLINE_SINGLE),
                                                     g_variant_new_uint32(0), g_variant_new_uint32(length)}));
    return text(content, g_variant_new_variant(attributeList(&underline, 1)));
}

} // namespace

IbusSignals::~IbusSignals() {
    for (GDBusMessage* blank : blanks_)
        if (blank != nullptr)
            g_object_unref(blank);
}

void IbusSignals::emit(Signal signal, GVariant* parameters) {
    // Indexed by Signal, so the names must stay in the order of that enum.
    static constexpr std::array<const char*, signalCount> members{"CommitText", "DeleteSurroundingText",
                                                                  "ForwardKeyEvent", "UpdatePreeditText"};
    IBusService* service = IBUS_SERVICE(engine_);
    GDBusConnection* connection = ibus_service_get_connection(service);
    if (connection == nullptr) {
        // The parameters are still floating and no message will take them; sinking and then
        // releasing them frees the whole tree.
        g_variant_unref(g_variant_ref_sink(parameters));
        return;
    }
    GDBusMessage*& blank = blanks_[signal];
    if (blank == nullptr)
        blank = g_dbus_message_new_signal(ibus_service_get_object_path(service), IBUS_INTERFACE_ENGINE,
                                          members[signal]);
    // Sending gives a message its serial number and locks it, so the blank is never sent itself.
    // The copy takes the body, and the connection keeps its own reference for as long as it needs
    // one, which allows the unref below.
    GDBusMessage* message = g_dbus_message_copy(blank, nullptr);
    g_dbus_message_set_body(message, parameters);
    g_dbus_connection_send_message(connection, message, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(message);
}

void IbusSignals::commitText(std::string_view content) {
    GVariant* boxed = g_variant_new_variant(plainText(content));
    emit(commit, g_variant_new_tuple(&boxed, 1));
}

void IbusSignals::deleteSurroundingText(int offset, unsigned count) {
    std::array<GVariant*, 2> values{g_variant_new_int32(offset), g_variant_new_uint32(count)};
    emit(deleteSurrounding, g_variant_new_tuple(values.data(), values.size()));
}

void IbusSignals::forwardKeyEvent(std::uint32_t keyval, std::uint32_t keycode, std::uint32_t state) {
    std::array<GVariant*, 3> values{g_variant_new_uint32(keyval), g_variant_new_uint32(keycode),
                                    g_variant_new_uint32(state)};
    emit(forwardKey, g_variant_new_tuple(values.data(), values.size()));
}

void IbusSignals::updatePreeditText(std::string_view content, unsigned length) {
    // The length counts characters, not bytes: "ă" is two bytes in UTF-8 but has length 1. It
    // serves both as the end of the underline and as the caret position. Empty content sends false
    // for visible, which hides the preedit.
    std::array<GVariant*, 4> values{g_variant_new_variant(underlinedText(content, length)),
                                    g_variant_new_uint32(length), g_variant_new_boolean(!content.empty()),
                                    g_variant_new_uint32(IBUS_ENGINE_PREEDIT_COMMIT)};
    emit(updatePreedit, g_variant_new_tuple(values.data(), values.size()));
}

} // namespace brelin
