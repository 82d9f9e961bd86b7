// A GTK 3 window with one text field, for the desktop tests.
#include "ClientReport.h"

#include <gtk/gtk.h>

#include <string>

namespace {

brelin::testclient::ClientOptions options;

void changed(GtkEditable* editable, gpointer) {
    brelin::testclient::report(options.reportFile, gtk_entry_get_text(GTK_ENTRY(editable)));
}

// Keys that IBus passed on come back to the window a second time, marked as forwarded; the test
// counts the Escape presses among them.
constexpr guint forwardedMask = 1u << 25;
int passedEscapes = 0;

gboolean keyPressed(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->keyval == GDK_KEY_Escape && (event->state & forwardedMask) != 0)
        brelin::testclient::report(options.reportFile + ".escapes", std::to_string(++passedEscapes));
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    options = brelin::testclient::parseOptions(argc, argv);
    g_set_prgname("org.brelin.TestGtk3");
    gtk_init(nullptr, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window),
                         options.title.empty() ? "Brelin test GTK 3" : options.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), 600, 80);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    GtkWidget* entry = gtk_entry_new();
    if (options.password) {
        gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
        gtk_entry_set_input_purpose(GTK_ENTRY(entry), GTK_INPUT_PURPOSE_PASSWORD);
    }
    // The widget's own font, which the accessibility bus reports as the font of its text.
    if (!options.font.empty()) {
        GtkCssProvider* css = gtk_css_provider_new();
        std::string rule = "entry { font-family: \"" + options.font + "\"; }";
        gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
        gtk_style_context_add_provider(gtk_widget_get_style_context(entry), GTK_STYLE_PROVIDER(css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(css);
    }
    gtk_container_add(GTK_CONTAINER(window), entry);
    g_signal_connect(entry, "changed", G_CALLBACK(changed), nullptr);
    g_signal_connect(window, "key-press-event", G_CALLBACK(keyPressed), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(entry);
    brelin::testclient::report(options.reportFile, "");
    gtk_main();
    return 0;
}
