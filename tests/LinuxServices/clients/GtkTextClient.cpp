// A GTK 3 window for the AT-SPI tests: a text view whose text carries a font on some characters, a
// plain entry and a button. It reads commands on standard input, one per line, and answers "ready"
// once the widget has the keyboard focus ("unfocused" when it does not get it):
//   view START END   focus the text view and select characters START to END (the caret when equal)
//   entry            focus the plain entry
//   styled           focus the entry whose whole font is "VNI-Avo" (the widget's font, not a tag)
//   empty            focus an empty entry in the font "VNI-Avo"
//   button           focus the button
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

struct Widgets {
    GtkWidget* window;
    GtkWidget* view;
    GtkWidget* entry;
    GtkWidget* styled;
    GtkWidget* empty;
    GtkWidget* button;
};

void answer(const char* text) {
    std::fputs(text, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

// Without a window manager nothing gives the window the focus but the window itself: it asks for it
// until it has it.
struct Wait {
    Widgets* w;
    GtkWidget* target; // none: the window itself
    int ticks;
};

gboolean settle(gpointer data) {
    auto* wait = static_cast<Wait*>(data);
    bool focused = wait->target == nullptr ? gtk_window_is_active(GTK_WINDOW(wait->w->window))
                                           : gtk_widget_has_focus(wait->target);
    ++wait->ticks;
    if (!focused && wait->ticks % 10 == 0) {
        GdkWindow* window = gtk_widget_get_window(wait->w->window);
        if (window != nullptr)
            gdk_window_focus(window, gdk_x11_get_server_time(window));
    }
    if (focused || wait->ticks > 150) {
        // One more round of the loop lets the focus events go out first.
        answer(focused ? "ready" : "unfocused");
        delete wait;
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

void awaitFocus(Widgets* w, GtkWidget* target) {
    g_timeout_add(20, settle, new Wait{w, target, 0});
}

gboolean command(GIOChannel* channel, GIOCondition, gpointer data) {
    auto* w = static_cast<Widgets*>(data);
    gchar* line = nullptr;
    if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
        gtk_main_quit();
        return FALSE;
    }
    int start = 0;
    int end = 0;
    GtkWidget* target = nullptr;
    if (std::sscanf(line, "view %d %d", &start, &end) == 2) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(w->view));
        GtkTextIter from;
        GtkTextIter to;
        gtk_text_buffer_get_iter_at_offset(buffer, &from, start);
        gtk_text_buffer_get_iter_at_offset(buffer, &to, end);
        target = w->view;
        gtk_widget_grab_focus(w->view);
        // The insertion mark is the caret: it goes to END, the selection bound to START.
        gtk_text_buffer_select_range(buffer, &to, &from);
    } else if (std::strncmp(line, "entry", 5) == 0) {
        target = w->entry;
    } else if (std::strncmp(line, "styled", 6) == 0) {
        target = w->styled;
    } else if (std::strncmp(line, "empty", 5) == 0) {
        target = w->empty;
    } else if (std::strncmp(line, "button", 6) == 0) {
        target = w->button;
    }
    g_free(line);
    if (target != nullptr)
        gtk_widget_grab_focus(target);
    awaitFocus(w, target);
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    Widgets w{};
    w.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(w.window), "Brelin AT-SPI client");
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_container_add(GTK_CONTAINER(w.window), box);

    w.view = gtk_text_view_new();
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(w.view));
    GtkTextTag* legacy = gtk_text_buffer_create_tag(buffer, "legacy", "family", "VNI-Times", nullptr);
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    // "Xin " plain, "chào" in the legacy font, " 𝔸b" plain with a character outside the BMP.
    gtk_text_buffer_insert(buffer, &end, "Xin ", -1);
    gtk_text_buffer_insert_with_tags(buffer, &end, "ch\xC3\xA0o", -1, legacy, nullptr);
    gtk_text_buffer_insert(buffer, &end,
                           " \xF0\x9D\x94\xB8"
                           "b",
                           -1);
    gtk_box_pack_start(GTK_BOX(box), w.view, TRUE, TRUE, 0);

    w.entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(w.entry), "plain");
    gtk_box_pack_start(GTK_BOX(box), w.entry, FALSE, FALSE, 0);
    w.styled = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(w.styled), "styled");
    w.empty = gtk_entry_new();
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "entry { font-family: \"VNI-Avo\"; }", -1, nullptr);
    for (GtkWidget* styled : {w.styled, w.empty})
        gtk_style_context_add_provider(gtk_widget_get_style_context(styled), GTK_STYLE_PROVIDER(css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    gtk_box_pack_start(GTK_BOX(box), w.styled, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), w.empty, FALSE, FALSE, 0);
    w.button = gtk_button_new_with_label("OK");
    gtk_box_pack_start(GTK_BOX(box), w.button, FALSE, FALSE, 0);

    g_signal_connect(w.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(w.window);
    gtk_window_present(GTK_WINDOW(w.window));

    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), command, &w);
    awaitFocus(&w, nullptr); // the window is up
    gtk_main();
    g_io_channel_unref(input);
    return 0;
}
