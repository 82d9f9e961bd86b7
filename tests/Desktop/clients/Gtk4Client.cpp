// A GTK 4 window with one text field, for the desktop tests.
#include "ClientReport.h"

#include <gtk/gtk.h>

namespace {

// The options parsed in main stay here because GTK calls the two callbacks later, without them:
// activate builds the window from them, and changed rewrites the report file with the field's
// whole text.
brelin::testclient::ClientOptions options;

void changed(GtkEditable* editable, gpointer) {
    brelin::testclient::report(options.reportFile, gtk_editable_get_text(editable));
}

void activate(GtkApplication* application, gpointer) {
    GtkWidget* window = gtk_application_window_new(application);
    gtk_window_set_title(GTK_WINDOW(window),
                         options.title.empty() ? "Brelin test GTK 4" : options.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), 600, 80);
    // The two widgets are different classes, but both are GtkEditable, so changed reads either
    // one.
    GtkWidget* entry = options.password ? gtk_password_entry_new() : gtk_entry_new();
    gtk_window_set_child(GTK_WINDOW(window), entry);
    g_signal_connect(entry, "changed", G_CALLBACK(changed), nullptr);
    gtk_window_present(GTK_WINDOW(window));
    gtk_widget_grab_focus(entry);
    // Comes last, so a new report file appears only after the window was presented and the field
    // asked for focus.
    brelin::testclient::report(options.reportFile, "");
}

} // namespace

int main(int argc, char** argv) {
    options = brelin::testclient::parseOptions(argc, argv);
    GtkApplication* application = gtk_application_new("org.brelin.TestGtk4", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(activate), nullptr);
    // GApplication gets the program name alone, since it would reject options it does not know,
    // such as --report.
    char* arguments[] = {argv[0], nullptr};
    int status = g_application_run(G_APPLICATION(application), 1, arguments);
    g_object_unref(application);
    return status;
}
