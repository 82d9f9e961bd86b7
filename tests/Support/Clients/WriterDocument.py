# The document of a LibreOffice Writer started with --accept=pipe,name=NAME;urp; seen through UNO.
# Opens a new text document, says "ready", then answers one line per command on standard input:
#   text           the document's text, as JSON
#   fonts          the font of each stretch of text, as a JSON list
#   clear          empties the document
#   font NAME      sets the font of the document's text, the empty paragraph's included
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
        else:
            answer = "unknown"
        print(answer, flush=True)


main()
