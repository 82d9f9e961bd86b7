#include "Brelin/Cli/Commands.h"
#include "Brelin/Cli/OutputFile.h"
#include "Brelin/Cli/PieceReader.h"
#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace brelin::cli {

namespace {

struct ConvertOptions {
    std::string from, to, output;
    bool keepsUnmappable = false;
    std::vector<std::string> files;
};

bool isLegacy(TextEncoding encoding) {
    return encoding == TextEncoding::vniWindows || encoding == TextEncoding::tcvn3;
}

std::string encodingNames() {
    std::string names;
    for (TextEncoding e : allCases<TextEncoding>())
        names += (names.empty() ? "" : ", ") + std::string(rawValue(e));
    return names;
}

int fail(const std::string& message) {
    std::cerr << "brelin convert: " << message << '\n';
    return exitFailure;
}

std::string displayName(const std::string& file) {
    return file == "-" ? "standard input" : file;
}

// U+XXXX for each scalar of a character.
std::string scalarCodes(std::string_view character) {
    std::string codes;
    for (char32_t c : unicode::scalars(character))
        codes += fmt::format("{}U+{:04X}", codes.empty() ? "" : " ", static_cast<std::uint32_t>(c));
    return codes;
}

// Where a piece of text can go wrong, for the messages.
struct Place {
    std::string name;
    std::uint64_t pieceOffset = 0; // byte offset of the piece in its input
    std::uint64_t pieceLine = 1;   // line number at which the piece starts
};

// Converts one input piece by piece and writes the result to `out`.
class Conversion {
public:
    Conversion(TextEncoding source, TextEncoding target, bool keepsUnmappable, int out)
        : source_(source), target_(target), keepsUnmappable_(keepsUnmappable), out_(out) {}

    int run(int fd, const std::string& name) {
        PieceReader reader(fd, !isLegacy(source_));
        Place place{displayName(name)};
        std::string piece;
        for (;;) {
            std::expected<bool, int> more = reader.next(piece);
            if (!more)
                return fail(fmt::format("cannot read {}: {}", place.name, std::strerror(more.error())));
            if (!*more)
                return exitSuccess;
            place.pieceOffset = reader.pieceOffset();
            if (int status = convertPiece(piece, place); status != exitSuccess)
                return status;
            place.pieceLine += static_cast<std::uint64_t>(std::ranges::count(piece, '\n'));
        }
    }

private:
    int convertPiece(const std::string& piece, const Place& place) {
        if (!isLegacy(source_)) {
            std::size_t bad = 0;
            if (!unicode::isValidUtf8(piece, &bad))
                return fail(
                    fmt::format("{}: not valid UTF-8 at byte {}", place.name, place.pieceOffset + bad));
        }
        std::string converted = decoded(piece);
        // Decoded text is composed already, which is all the Unicode target asks.
        if (target_ != TextEncoding::unicode)
            converted = TextConverter::encode(converted, target_);
        if (isLegacy(target_)) {
            if (!keepsUnmappable_ && !unicode::isLatin1(converted))
                return reportUnmappable(piece, place);
            converted = unicode::toLatin1(converted);
        }
        if (auto written = writeAll(out_, converted); !written)
            return fail(fmt::format("cannot write the output: {}", std::strerror(written.error())));
        return exitSuccess;
    }

    std::string decoded(const std::string& piece) const {
        return isLegacy(source_) ? TextConverter::decodeBytes(piece, source_)
                                 : TextConverter::decode(piece, source_);
    }

    // Names the first character that the legacy target cannot hold as a byte, with its line and
    // column in the text read as Unicode.
    int reportUnmappable(const std::string& piece, const Place& place) const {
        std::string text = decoded(piece);
        std::uint64_t line = place.pieceLine, column = 1;
        std::optional<std::string> character;
        unicode::forEachCharacter(text, [&](const unicode::Character& c) {
            if (character)
                return;
            if (!unicode::isLatin1(TextConverter::encode(c.text, target_)))
                character = std::string(c.text);
            else if (c.text.back() == '\n')
                ++line, column = 1;
            else
                ++column;
        });
        return fail(fmt::format("{}, line {}, column {}: \"{}\" ({}) cannot be written in {}; "
                                "--keep-unmappable writes such characters as UTF-8",
                                place.name, line, column, character.value_or(""),
                                scalarCodes(character.value_or("")), rawValue(target_)));
    }

    TextEncoding source_, target_;
    bool keepsUnmappable_;
    int out_;
};

std::expected<int, int> openInput(const std::string& file) {
    if (file == "-")
        return STDIN_FILENO;
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(errno);
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        return std::unexpected(EISDIR);
    }
    return fd;
}

int convertAll(const ConvertOptions& options, int out) {
    TextEncoding source = *fromRawValue<TextEncoding>(options.from);
    TextEncoding target = *fromRawValue<TextEncoding>(options.to);
    Conversion conversion(source, target, options.keepsUnmappable, out);
    for (const std::string& file : options.files) {
        std::expected<int, int> fd = openInput(file);
        if (!fd)
            return fail(fmt::format("cannot read {}: {}", file, std::strerror(fd.error())));
        int status = conversion.run(*fd, file);
        if (*fd != STDIN_FILENO)
            close(*fd);
        if (status != exitSuccess)
            return status;
    }
    return exitSuccess;
}

int runConvert(ConvertOptions options) {
    // Each piece takes a few buffers of a megabyte or two. Kept in the heap when freed, rather than
    // handed back to the system, they serve the next piece without faulting their pages in again.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    if (options.files.empty())
        options.files.push_back("-");
    // A missing file is found before anything is written.
    for (const std::string& file : options.files) {
        std::expected<int, int> fd = openInput(file);
        if (!fd)
            return fail(fmt::format("cannot read {}: {}", file, std::strerror(fd.error())));
        if (*fd != STDIN_FILENO)
            close(*fd);
    }
    if (options.output.empty() || options.output == "-")
        return convertAll(options, STDOUT_FILENO);

    std::expected<OutputFile, int> output = OutputFile::create(options.output);
    if (!output)
        return fail(fmt::format("cannot write {}: {}", options.output, std::strerror(output.error())));
    if (int status = convertAll(options, output->fd()); status != exitSuccess)
        return status;
    if (auto committed = output->commit(); !committed)
        return fail(fmt::format("cannot write {}: {}", options.output, std::strerror(committed.error())));
    return exitSuccess;
}

CLI::Validator encodingName() {
    return CLI::Validator(
        [](std::string& name) -> std::string {
            if (fromRawValue<TextEncoding>(name))
                return {};
            return fmt::format("unknown encoding \"{}\"; the encodings are {}", name, encodingNames());
        },
        "ENC");
}

} // namespace

void addConvertCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* command = app.add_subcommand(
        "convert", "Convert Vietnamese text between encodings. VNI Windows and TCVN3 are read and written "
                   "as bytes, the others as UTF-8.");
    command->add_option("--from", options->from, "Encoding of the input: " + encodingNames())
        ->required()
        ->check(encodingName());
    command->add_option("--to", options->to, "Encoding of the output: " + encodingNames())
        ->required()
        ->check(encodingName());
    command->add_option("-o,--output", options->output,
                        "Write to this file (replaced only when the whole conversion succeeds) instead "
                        "of standard output");
    command->add_flag("--keep-unmappable", options->keepsUnmappable,
                      "Write characters that a VNI Windows or TCVN3 output cannot hold as UTF-8 instead "
                      "of stopping with an error");
    command->add_option("files", options->files,
                        "Files to convert, one after another (standard input "
                        "when none is given, or for -)");
    command->callback([options, &status] { status = runConvert(*options); });
}

} // namespace brelin::cli
