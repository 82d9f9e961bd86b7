// An IBus client without a window, for the desktop tests: it takes the focus with an input context
// that shows engine properties itself, prints the properties the engine registers, chooses one by
// name, and prints the mode property the engine sends next. Exits 0 once that has arrived, 1 when
// it does not within a few seconds.
#include <cstdio>
#include <cstring>
#include <ibus.h>
#include <string>

namespace {

GMainLoop* loop = nullptr;
IBusInputContext* context = nullptr;
const char* chosen = nullptr;
bool hasChosen = false;
int status = 1;

const char* kindName(IBusPropType type) {
    switch (type) {
    case PROP_TYPE_TOGGLE:
        return "toggle";
    case PROP_TYPE_RADIO:
        return "radio";
    case PROP_TYPE_MENU:
        return "menu";
    case PROP_TYPE_SEPARATOR:
        return "separator";
    default:
        return "normal";
    }
}

std::string text(IBusText* text) {
    return text != nullptr ? ibus_text_get_text(text) : "";
}

// One line per property: kind, name, "✓" when checked, "off" when insensitive, "hidden" when
// invisible; submenus indented.
void print(IBusPropList* list, const std::string& indent) {
    for (guint index = 0; IBusProperty* property = ibus_prop_list_get(list, index); ++index) {
        std::printf("%s%s %s%s%s%s\n", indent.c_str(), kindName(ibus_property_get_prop_type(property)),
                    ibus_property_get_key(property),
                    ibus_property_get_state(property) == PROP_STATE_CHECKED ? " ✓" : "",
                    ibus_property_get_sensitive(property) ? "" : " off",
                    ibus_property_get_visible(property) ? "" : " hidden");
        if (IBusPropList* children = ibus_property_get_sub_props(property))
            print(children, indent + "  ");
    }
}

bool contains(IBusPropList* list, const char* name) {
    for (guint index = 0; IBusProperty* property = ibus_prop_list_get(list, index); ++index) {
        IBusPropList* children = ibus_property_get_sub_props(property);
        if (std::strcmp(ibus_property_get_key(property), name) == 0 ||
            (children != nullptr && contains(children, name)))
            return true;
    }
    return false;
}

void printMode(const char* event, IBusProperty* mode) {
    std::printf("%s %s symbol=%s tooltip=%s\n", event, ibus_property_get_key(mode),
                text(ibus_property_get_symbol(mode)).c_str(), text(ibus_property_get_tooltip(mode)).c_str());
}

void registered(IBusInputContext*, IBusPropList* list, gpointer) {
    // The daemon clears the properties when it gives the context an engine; those are empty.
    if (ibus_prop_list_get(list, 0) == nullptr)
        return;
    std::printf("register\n");
    print(list, "  ");
    if (IBusProperty* first = ibus_prop_list_get(list, 0); first != nullptr && hasChosen)
        printMode("registered", first);
    if (!hasChosen && contains(list, chosen)) {
        hasChosen = true;
        std::printf("activate %s\n", chosen);
        ibus_input_context_property_activate(context, chosen, PROP_STATE_CHECKED);
    }
    std::fflush(stdout);
}

void updated(IBusInputContext*, IBusProperty* property, gpointer) {
    if (std::strcmp(ibus_property_get_key(property), "InputMode") != 0 || !hasChosen)
        return;
    printMode("update", property);
    std::fflush(stdout);
    status = 0;
    g_main_loop_quit(loop);
}

gboolean timedOut(gpointer) {
    std::printf("timed out\n");
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--activate") != 0) {
        std::fprintf(stderr, "usage: %s --activate PROPERTY\n", argv[0]);
        return 2;
    }
    chosen = argv[2];
    ibus_init();
    IBusBus* bus = ibus_bus_new();
    if (!ibus_bus_is_connected(bus)) {
        std::printf("no IBus\n");
        return 1;
    }
    context = ibus_bus_create_input_context(bus, "brelin-test-properties");
    if (context == nullptr) {
        std::printf("no input context\n");
        return 1;
    }
    g_signal_connect(context, "register-properties", G_CALLBACK(registered), nullptr);
    g_signal_connect(context, "update-property", G_CALLBACK(updated), nullptr);
    ibus_input_context_set_capabilities(context, IBUS_CAP_FOCUS | IBUS_CAP_PROPERTY);
    ibus_input_context_focus_in(context);
    ibus_input_context_set_engine(context, "brelin");
    loop = g_main_loop_new(nullptr, FALSE);
    g_timeout_add_seconds(5, timedOut, nullptr);
    g_main_loop_run(loop);
    ibus_input_context_focus_out(context);
    return status;
}
