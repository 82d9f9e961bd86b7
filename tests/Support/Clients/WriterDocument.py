# The document of a LibreOffice Writer started with --accept=pipe,name=NAME;urp; seen through UNO.
# Opens a new text document, says "ready", then answers one line per command on standard input:
#   text           the document's text, as JSON
#   fonts          the font of each stretch of text, as a JSON list
#   clear          empties the document
#   font NAME      sets the font of the document's text, the empty paragraph's included
#   selection      the text selected in the document, as JSON
#   box NAME       gives the keyboard focus to the box NAME of the Formatting toolbar ("Font Name")
import json
import sys
import time

import uno
from com.sun.star.connection import NoConnectException


def connect(name):
    context = uno.getComponentContext()
    resolver = context.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", context)
    for _ in range(600):
        try:
            return resolver.resolve(f"uno:pipe,name={name};urp;StarOffice.ComponentContext")
        except NoConnectException:
            time.sleep(0.1)
    raise SystemExit("LibreOffice did not answer")


def fonts(document):
    names = []
    for paragraph in document.Text.createEnumeration():
        for portion in paragraph.createEnumeration():
            if portion.getString():
                names.append(portion.CharFontName)
    return names


# As a click in it would: the toolbar's own accessible item for the box takes the focus.
def focus_box(document, name):
    toolbar = document.CurrentController.Frame.LayoutManager.getElement("private:resource/toolbar/textobjectbar")
    items = toolbar.getRealInterface().getAccessibleContext()
    for index in range(items.getAccessibleChildCount()):
        item = items.getAccessibleChild(index).getAccessibleContext()
        if item.getAccessibleName() == name:
            item.grabFocus()
            return "ok"
    return "none"


def main():
    remote = connect(sys.argv[1])
    desktop = remote.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", remote)
    document = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, ())
    print("ready", flush=True)
    for line in sys.stdin:
        command, _, argument = line.rstrip("\n").partition(" ")
        if command == "text":
            answer = json.dumps(document.Text.getString())
        elif command == "fonts":
            answer = json.dumps(fonts(document))
        elif command == "clear":
            document.Text.setString("")
            answer = "ok"
        elif command == "font":
            document.StyleFamilies.getByName("ParagraphStyles").getByName("Standard").CharFontName = argument
            cursor = document.Text.createTextCursor()
            cursor.gotoStart(False)
            cursor.gotoEnd(True)
            cursor.CharFontName = argument
            answer = "ok"
        elif command == "selection":
            selection = document.CurrentController.getSelection()
            answer = json.dumps(selection.getByIndex(0).getString() if selection.getCount() > 0 else "")
        elif command == "box":
            answer = focus_box(document, argument)
        else:
            answer = "unknown"
        print(answer, flush=True)


main()
