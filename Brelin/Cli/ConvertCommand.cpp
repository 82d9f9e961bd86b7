/*
 * Registers the `convert` subcommand, which turns text or RTF from one Vietnamese encoding into
 * another, or with --detect only names the encoding of the inputs. The parser fills the options,
 * and its callback hands them to runConvert, which checks the inputs before it creates an output
 * file. An input is then opened once: its first bytes settle whether it is RTF and, for an auto
 * source, what encoding it holds. Plain text goes on through Conversion in pieces, with those
 * bytes as the prefix, while an RTF document is rewound and converted through a lexer. Failures
 * print a message and travel up as an exit status.
 */
#include "Brelin/Cli/Commands.h"
#include "Brelin/Cli/EncodingName.h"
#include "Brelin/Cli/OutputFile.h"
#include "Brelin/Cli/PieceReader.h"
#include "Brelin/Cli/RewindableInput.h"
#include "BrelinConvert/FontMap.h"
#include "BrelinConvert/RtfDocumentConverter.h"
#include "BrelinEngine/EncodingDetector.h"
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

// `automatic` is settled for each input from its first bytes; the other two override that look.
enum class Format { automatic, text, rtf };

// The validators have accepted the encoding names before these are used, so later code
// dereferences encodingNamed() without a check. "auto" can stand in `from` but not in `to`.
struct ConvertOptions {
    std::string from = "auto", to = "unicode", output, format = "auto";
    bool keepsUnmappable = false;
    bool detectsOnly = false;
    // Governs only the built-in replacements; the mappings in `fontMappings` apply either way.
    bool mapsFonts = true;
    std::vector<std::string> fontMappings; // FROM=TO
    std::vector<std::string> files;
};

// Text in these encodings is read and written as single bytes. The others pass as UTF-8, so this
// test picks both the decoder and the form of the output.
bool isLegacy(TextEncoding encoding) {
    return encoding == TextEncoding::vniWindows || encoding == TextEncoding::tcvn3;
}

// Gives the failure status back, so that a caller can report and leave in one return statement.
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
    std::uint64_t pieceColumn = 1; // column at which the piece starts, within its line
};

// The number of characters of the text after its last line end.
std::uint64_t charactersAfterLastLine(std::string_view text) {
    // Without a line end the whole text is counted. For "ab\ncd" the line end is at 2, so counting
    // starts at 3 and gives 2; text that ends in a line end gives 0.
    std::size_t lineEnd = text.rfind('\n');
    std::uint64_t count = 0;
    unicode::forEachCharacter(text.substr(lineEnd == std::string_view::npos ? 0 : lineEnd + 1),
                              [&](const unicode::Character&) { ++count; });
    return count;
}

// Converts one input piece by piece and writes the result to `out`.
class Conversion {
public:
    Conversion(TextEncoding target, bool keepsUnmappable, int out)
        : target_(target), keepsUnmappable_(keepsUnmappable), out_(out) {}

    // `wasDetected`: the source encoding was told from the start of the input, not named.
    int run(int fd, const std::string& name, TextEncoding source, std::string prefix, bool wasDetected) {
        // One Conversion serves all the files of a run, so what depends on the input is set anew
        // here.
        source_ = source;
        wasDetected_ = wasDetected;
        PieceReader reader(fd, source, std::move(prefix));
        Place place{displayName(name)};
        std::string piece;
        for (;;) {
            std::expected<bool, int> more = reader.next(piece);
            // EFBIG gets its own message ahead of the general one, whose system text would speak
            // of the file and not of the line.
            if (!more && more.error() == EFBIG)
                return fail(fmt::format("{}: a line of more than {} MiB has no place where it can be cut "
                                        "without changing its conversion",
                                        place.name, 16 * (PieceReader::defaultLongestPiece >> 20)));
            if (!more)
                return fail(fmt::format("cannot read {}: {}", place.name, std::strerror(more.error())));
            // False without an error is the end of the input. An empty input comes here at once
            // and succeeds with nothing written.
            if (!*more)
                return exitSuccess;
            // The offset belongs to the piece just delivered, so it is asked for after next().
            place.pieceOffset = reader.pieceOffset();
            if (int status = convertPiece(piece, place); status != exitSuccess)
                return status;
            place.pieceLine += static_cast<std::uint64_t>(std::ranges::count(piece, '\n'));
            // A piece ends at a line end, or is a part of a long line that holds none.
            if (piece.ends_with('\n'))
                place.pieceColumn = 1;
            else
                place.pieceColumn += charactersAfterLastLine(decoded(piece));
        }
    }

private:
    int convertPiece(const std::string& piece, const Place& place) {
        // Only UTF-8 input can be malformed in this sense. The check comes before decoding, so
        // that broken bytes are reported and not converted.
        if (!isLegacy(source_)) {
            // Counted from the start of the piece: with a piece at offset 1000 and a fault at 24,
            // the message names byte 1024.
            std::size_t bad = 0;
            if (!unicode::isValidUtf8(piece, &bad))
                return fail(fmt::format(
                    "{}: not valid UTF-8 at byte {}{}", place.name, place.pieceOffset + bad,
                    wasDetected_ ? " (its start read as Unicode; name the encoding with --from)" : ""));
        }
        std::string converted = decoded(piece);
        // Decoded text is composed already, which is all the Unicode target asks.
        if (target_ != TextEncoding::unicode)
            converted = TextConverter::encode(converted, target_);
        // For a legacy target the encoder gives a string in which each scalar up to U+00FF stands
        // for one byte. A scalar beyond that is a character the target could not hold, which is
        // what the Latin-1 test finds.
        if (isLegacy(target_)) {
            // The test precedes the write, so nothing of the faulty piece is written, though
            // earlier pieces already are.
            if (!keepsUnmappable_ && !unicode::isLatin1(converted))
                return reportUnmappable(piece, place);
            converted = unicode::toLatin1(converted);
        }
        if (auto written = writeAll(out_, converted); !written)
            return fail(fmt::format("cannot write the output: {}", std::strerror(written.error())));
        return exitSuccess;
    }

    // Legacy input is raw bytes and not valid UTF-8 in general, so it needs the decoder that takes
    // bytes.
    std::string decoded(const std::string& piece) const {
        return isLegacy(source_) ? TextConverter::decodeBytes(piece, source_)
                                 : TextConverter::decode(piece, source_);
    }

    // Names the first character that the legacy target cannot hold as a byte, with its line and
    // column in the text read as Unicode.
    int reportUnmappable(const std::string& piece, const Place& place) const {
        // Decodes the piece a second time, because convertPiece has replaced its decoded text by
        // the encoded one. That costs only on the failing path.
        std::string text = decoded(piece);
        std::uint64_t line = place.pieceLine, column = place.pieceColumn;
        std::optional<std::string> character;
        // The walk goes on to the end of the piece. Once a character is found the early return
        // leaves line and column frozen at its position.
        unicode::forEachCharacter(text, [&](const unicode::Character& c) {
            if (character)
                return;
            // Each character is encoded alone with the same test as the whole piece, which singles
            // out the one to name.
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

    TextEncoding source_ = TextEncoding::unicode, target_;
    bool wasDetected_ = false;
    bool keepsUnmappable_;
    int out_;
};

// On success the caller owns the descriptor and releases it through closeInput, which leaves
// standard input open. The error is an errno value.
std::expected<int, int> openInput(const std::string& file) {
    if (file == "-")
        return STDIN_FILENO;
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(errno);
    struct stat info {};
    // open() for reading succeeds on a directory and only read() would fail, so the directory is
    // refused here and its descriptor closed.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        return std::unexpected(EISDIR);
    }
    return fd;
}

// Whether a file can be read, told without opening it: opening and closing a named pipe would
// take its data from the reader that opens it next.
std::expected<void, int> checkInput(const std::string& file) {
    struct stat info {};
    // Standard input has no path to look up; a fault in it shows when it is read.
    if (file == "-")
        return {};
    if (stat(file.c_str(), &info) != 0)
        return std::unexpected(errno);
    if (S_ISDIR(info.st_mode))
        return std::unexpected(EISDIR);
    // AT_EACCESS asks with the effective user and group, the ones open() will be judged by; the
    // plain check would use the real ones.
    if (faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0)
        return std::unexpected(errno);
    return {};
}

// Reads up to `size` bytes; sets `atEnd` when the input ended before.
std::expected<std::string, int> readUpTo(int fd, std::size_t size, bool& atEnd) {
    std::string data;
    atEnd = false;
    // A pipe or terminal may deliver less than was asked for, so one read() is not enough to fill
    // the buffer.
    while (data.size() < size) {
        std::size_t filled = data.size();
        data.resize(size);
        ssize_t count = read(fd, data.data() + filled, size - filled);
        // Saved before the resize below, since a later library call may change errno.
        int error = errno;
        // Cuts the string back to the bytes that really arrived. A failed read gives -1, which
        // counts as 0 and leaves the earlier bytes as they were.
        data.resize(filled + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        if (count < 0 && error == EINTR)
            continue;
        if (count < 0)
            return std::unexpected(error);
        // Only a read of 0 bytes proves the end. An input of exactly `size` bytes leaves the loop
        // by its condition, with `atEnd` still false.
        if (count == 0) {
            atEnd = true;
            break;
        }
    }
    return data;
}

std::string percent(double share) {
    // Rounds to the nearest whole number: a share of 0.876 becomes 87.6, then 88.1 with the half
    // added, and is cut to 88%.
    return fmt::format("{}%", static_cast<int>(share * 100 + 0.5));
}

std::string scoresText(const EncodingDetection& detection) {
    std::string text;
    // The separator is chosen by whether the text is still empty, so the first score gets none.
    for (const EncodingScore& score : detection.scores)
        text += fmt::format("{}{} {} of {} words", text.empty() ? "" : ", ", rawValue(score.encoding),
                            score.plausibleWords, score.words);
    return text;
}

// Why an RTF document cannot be read, for the messages.
std::string rtfFault(RtfError::Kind kind) {
    // The kinds that concern reading, writing and overlong text are handled in rtfErrorText and do
    // not arrive here.
    switch (kind) {
    case RtfError::Kind::notRtf:
        return "it does not begin with {\\rtf";
    case RtfError::Kind::tooDeep:
        return fmt::format("its groups nest deeper than {}", RtfLexer::maximumDepth);
    case RtfError::Kind::longControlWord:
        return fmt::format("a control word is longer than {} KiB", RtfLexer::longestControlWord >> 10);
    default:
        return "its groups do not balance";
    }
}

std::string rtfErrorText(const RtfError& error, const std::string& name) {
    // The two system kinds carry an errno value in `systemError`. Kinds without a case here are
    // faults of the document itself and take their reason from rtfFault.
    switch (error.kind) {
    case RtfError::Kind::unreadable:
        return fmt::format("cannot read {}: {}", displayName(name), std::strerror(error.systemError));
    case RtfError::Kind::unwritable:
        return fmt::format("cannot write the output: {}", std::strerror(error.systemError));
    case RtfError::Kind::longText:
        return fmt::format("{}: a stretch of text of more than {} MiB has no space where it can be cut "
                           "for conversion",
                           displayName(name), RtfDocumentConverter::StretchLimits().longest >> 20);
    default:
        return fmt::format("{}: not an RTF document that can be read ({})", displayName(name),
                           rtfFault(error.kind));
    }
}

// What one input turned out to be. It is opened once and read on from where the look stopped.
struct Input {
    std::string name;
    // Nothing closes this on destruction: whoever receives an Input must pass it to closeInput. -1
    // stands for no open file.
    int fd = -1;
    bool isRtf = false;
    // Moved out when used: into `rtf` for an RTF document, into the piece reader for plain text.
    std::string start; // the bytes read so far, of text
    // Tells the detector whether `start` is the complete text or may break off in the middle.
    bool isWhole = false;
    std::optional<RewindableInput> rtf; // an RTF document, to be read again from its start
    // Empty when detection was not asked for or when `rtfError` is set, so look at that one first.
    std::optional<EncodingDetection> detection;
    std::optional<RtfError> rtfError; // why the RTF document's text could not be read to detect it
};

void closeInput(const Input& input) {
    if (input.fd >= 0 && input.fd != STDIN_FILENO)
        close(input.fd);
}

// Reads the text of an RTF document to tell its encoding, then goes back to its start.
void detectRtf(Input& input) {
    std::string text;
    // The lexer reads through the rewindable input, not the descriptor, so that the bytes consumed
    // here can be read again for the conversion.
    RtfLexer lexer([&input](std::span<char> buffer) { return input.rtf->read(buffer); });
    std::expected<void, RtfError> read =
        RtfDocumentConverter::text(lexer, EncodingDetector::prefixSize, text);
    // A full rewind buffer is no failure of the document: the text gathered up to that point is
    // judged as it stands. Any other error is kept for the caller to report.
    if (read || input.rtf->isFull())
        // The text holds legacy bytes as U+0000–U+00FF; any character beyond is Unicode already.
        input.detection = unicode::isLatin1(text) ? EncodingDetector::detect(unicode::toLatin1(text))
                                                  : EncodingDetector::detect(text);
    else
        input.rtfError = read.error();
}

// Opens an input and looks at its start: whether it is RTF and, when asked, what its encoding is.
std::expected<Input, int> openAndLook(const std::string& file, Format format, bool needsDetection) {
    Input input;
    input.name = file;
    std::expected<int, int> fd = openInput(file);
    if (!fd)
        return std::unexpected(fd.error());
    // Stored before anything can fail, so that closeInput finds the descriptor on the error paths
    // below.
    input.fd = *fd;
    std::expected<std::string, int> start = readUpTo(*fd, EncodingDetector::prefixSize, input.isWhole);
    if (!start) {
        closeInput(input);
        return std::unexpected(start.error());
    }
    input.start = std::move(*start);
    // An explicit `rtf` skips the look at the signature, and an explicit `text` keeps even a
    // document that begins with one from being read as RTF.
    input.isRtf =
        format == Format::rtf || (format == Format::automatic && RtfLexer::startsDocument(input.start));
    // Plain text is not rewound. The bytes already read stay in `start` and go ahead of the rest,
    // which lets a pipe be converted too.
    if (!input.isRtf) {
        if (needsDetection)
            input.detection = EncodingDetector::detect(input.start, input.isWhole);
        return input;
    }
    // Takes over the bytes already read, since the descriptor stands after them; `start` must not
    // be used for this input from here on.
    input.rtf.emplace(input.fd, std::move(input.start));
    if (needsDetection)
        detectRtf(input);
    // Conversion reads the document from its beginning, so the rewind comes after detection has
    // consumed part of it.
    if (std::expected<void, int> rewound = input.rtf->rewind(); !rewound) {
        closeInput(input);
        return std::unexpected(rewound.error());
    }
    return input;
}

FontMap fontMapFor(const ConvertOptions& options, TextEncoding target) {
    // The built-in replacements name Unicode fonts, so they are used only when the text becomes
    // Unicode; for other targets the map starts empty.
    FontMap map =
        options.mapsFonts && target == TextEncoding::unicode ? FontMap::legacyToUnicode() : FontMap();
    // Added after the built-in map is chosen, whatever the target and even under --no-font-map.
    for (const std::string& mapping : options.fontMappings) {
        // Splits at the first equals sign: "A=B=C" maps A to "B=C". The option's validator
        // guarantees that there is one.
        std::size_t equals = mapping.find('=');
        map.set(mapping.substr(0, equals), mapping.substr(equals + 1));
    }
    return map;
}

// Expects an input that openAndLook has rewound. A fresh lexer is made because the one used for
// detection has its state somewhere inside the document.
int convertRtf(Input& input, TextEncoding source, TextEncoding target, const FontMap& fonts, int out) {
    RtfLexer lexer([&input](std::span<char> buffer) { return input.rtf->read(buffer); });
    std::expected<void, RtfError> converted = RtfDocumentConverter::convert(
        lexer, source, target, fonts, [out](std::string_view piece) { return writeAll(out, piece); });
    if (!converted)
        return fail(rtfErrorText(converted.error(), input.name));
    return exitSuccess;
}

// The source encoding of an input, or the failure when it cannot be told.
std::expected<TextEncoding, int> sourceOf(const Input& input, const ConvertOptions& options) {
    if (options.from != "auto")
        return *encodingNamed(options.from);
    // Checked before the detection is dereferenced, because detectRtf sets one or the other. With
    // a named encoding neither is needed, and the return above comes first.
    if (input.rtfError)
        return std::unexpected(fail(rtfErrorText(*input.rtfError, input.name)));
    const EncodingDetection& detection = *input.detection;
    if (detection.isDecisive)
        return detection.encoding;
    // The scores go into the message so that the user can see which encodings were close before
    // naming one.
    return std::unexpected(fail(fmt::format("{}: cannot tell the encoding ({}); name it with --from",
                                            displayName(input.name), scoresText(detection))));
}

// Writes the results one after another to `out` and stops at the first failure. What earlier files
// gave is by then already written.
int convertAll(const ConvertOptions& options, int out) {
    TextEncoding target = *encodingNamed(options.to);
    Format format = options.format == "rtf"    ? Format::rtf
                    : options.format == "text" ? Format::text
                                               : Format::automatic;
    Conversion conversion(target, options.keepsUnmappable, out);
    FontMap fonts = fontMapFor(options, target);
    for (const std::string& file : options.files) {
        std::expected<Input, int> input = openAndLook(file, format, options.from == "auto");
        if (!input)
            return fail(fmt::format("cannot read {}: {}", displayName(file), std::strerror(input.error())));
        int status = exitFailure;
        // RTF output is a complete document with its own enclosing group, so joining it to other
        // output would spoil it. The check looks at the number of files and not at their kinds, so
        // one RTF document among text files is refused when its turn comes.
        if (input->isRtf && options.files.size() > 1)
            status = fail(fmt::format("{}: an RTF document is converted on its own, not with other files",
                                      displayName(file)));
        else if (std::expected<TextEncoding, int> source = sourceOf(*input, options); !source)
            status = source.error();
        else if (input->isRtf)
            status = convertRtf(*input, *source, target, fonts, out);
        else
            status =
                conversion.run(input->fd, file, *source, std::move(input->start), options.from == "auto");
        // Every branch above sets a status instead of returning, so that the input is closed on
        // this one path.
        closeInput(*input);
        if (status != exitSuccess)
            return status;
    }
    return exitSuccess;
}

// Prints the encoding of each input; fails when one of them cannot be told.
int detectAll(const ConvertOptions& options) {
    Format format = options.format == "rtf"    ? Format::rtf
                    : options.format == "text" ? Format::text
                                               : Format::automatic;
    // An undecided file or a faulty RTF document marks the run as failed but lets the next files
    // be examined; a file that cannot be opened or read ends it.
    int status = exitSuccess;
    for (const std::string& file : options.files) {
        std::expected<Input, int> input = openAndLook(file, format, true);
        if (!input)
            return fail(fmt::format("cannot read {}: {}", displayName(file), std::strerror(input.error())));
        // From here on only the findings are used, not the descriptor.
        closeInput(*input);
        std::string kind = input->isRtf ? "RTF, " : "";
        // Must come first: when it is set there is no detection to dereference in the branches
        // below.
        if (input->rtfError) {
            std::cout << rtfErrorText(*input->rtfError, file) << '\n';
            status = exitFailure;
        } else if (input->detection->isDecisive) {
            std::cout << fmt::format("{}: {}{} (confidence {})\n", displayName(file), kind,
                                     rawValue(input->detection->encoding),
                                     percent(input->detection->confidence));
        } else {
            std::cout << fmt::format("{}: {}undecided ({})\n", displayName(file), kind,
                                     scoresText(*input->detection));
            status = exitFailure;
        }
    }
    return status;
}

int runConvert(ConvertOptions options) {
    // Each piece takes a few buffers of a megabyte or two. Kept in the heap when freed, rather than
    // handed back to the system, they serve the next piece without faulting their pages in again.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    if (options.files.empty())
        options.files.push_back("-");
    // A missing file is found before anything is written.
    for (const std::string& file : options.files)
        if (std::expected<void, int> readable = checkInput(file); !readable)
            return fail(fmt::format("cannot read {}: {}", file, std::strerror(readable.error())));
    // Decided before the output is created, so --detect leaves a file named by --output untouched.
    if (options.detectsOnly)
        return detectAll(options);
    if (options.output.empty() || options.output == "-")
        return convertAll(options, STDOUT_FILENO);

    // Created only after the inputs passed their check, so a misspelt input name does not come as
    // far as the output.
    std::expected<OutputFile, int> output = OutputFile::create(options.output);
    if (!output)
        return fail(
            fmt::format("cannot write {}: {}", options.output, OutputFile::errorText(output.error())));
    // Leaves without a commit, which is how a failed conversion keeps the existing file from being
    // replaced.
    if (int status = convertAll(options, output->fd()); status != exitSuccess)
        return status;
    // The last step, taken only once every input is converted. It can fail itself, and then the
    // run counts as failed.
    if (auto committed = output->commit(); !committed)
        return fail(
            fmt::format("cannot write {}: {}", options.output, OutputFile::errorText(committed.error())));
    return exitSuccess;
}

// Used for both --from and --to, of which only the first may say auto. An empty result means
// accepted; other text is the error shown.
CLI::Validator encodingName(bool allowsAuto) {
    return CLI::Validator(
        [allowsAuto](std::string& name) -> std::string {
            if (encodingNamed(name) || (allowsAuto && name == "auto"))
                return {};
            return fmt::format("unknown encoding \"{}\"; the encodings are {}{}", name, encodingNames(),
                               allowsAuto ? ", and auto" : "");
        },
        "ENC");
}

CLI::Validator fontMapping() {
    return CLI::Validator(
        [](std::string& mapping) -> std::string {
            std::size_t equals = mapping.find('=');
            // Refuses "=B", "AB" and "A=", so both halves that fontMapFor cuts out are non-empty.
            if (equals == 0 || equals == std::string::npos || equals + 1 == mapping.size())
                return fmt::format("\"{}\" is not FROM=TO", mapping);
            return {};
        },
        "FROM=TO");
}

} // namespace

void addConvertCommand(CLI::App& app, int& status) {
    // The options must live until the callback runs, after this function has returned, so the
    // callback holds a share in them.
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* command = app.add_subcommand(
        "convert", "Convert Vietnamese text or RTF documents between encodings. VNI Windows and TCVN3 are "
                   "read and written as bytes, the others as UTF-8. Encoding names: " +
                       encodingNames() + "; case does not matter.");
    command
        ->add_option("--from", options->from,
                     "Encoding of the input, or auto (the default) to detect it for each file from its "
                     "first 256 KiB")
        ->check(encodingName(true));
    command->add_option("--to", options->to, "Encoding of the output (default unicode)")
        ->check(encodingName(false));
    command->add_option("-o,--output", options->output,
                        "Write to this file (replaced only when the whole conversion succeeds; a symbolic "
                        "link is written through) instead of standard output");
    command
        ->add_option("--format", options->format,
                     "text, rtf, or auto (the default): RTF for input that starts with {\\rtf. An RTF "
                     "document is converted in place: only its text and font names change")
        ->check(CLI::IsMember({"auto", "text", "rtf"}));
    // Being a list, the option would by default take the arguments after it as well. Limited to
    // one value at a time, `--font-map A=B letter.rtf` leaves letter.rtf to be converted.
    command
        ->add_option("--font-map", options->fontMappings,
                     "In RTF, replace font FROM by TO (repeatable); legacy VNI and TCVN3 fonts are "
                     "replaced by Unicode ones by default when the output is unicode")
        ->allow_extra_args(false)
        ->check(fontMapping());
    // The leading exclamation mark makes the flag store false, turning off a setting that is on by
    // default.
    command->add_flag("!--no-font-map", options->mapsFonts, "Keep the font names of an RTF document");
    command->add_flag("--detect", options->detectsOnly,
                      "Print the detected encoding of each file and its confidence, without converting");
    command->add_flag("--keep-unmappable", options->keepsUnmappable,
                      "Write characters that a VNI Windows or TCVN3 output cannot hold as UTF-8 instead "
                      "of stopping with an error");
    command->add_option("files", options->files,
                        "Files to convert, one after another (standard input "
                        "when none is given, or for -)");
    // runConvert gets a copy of the options, so the "-" it adds for an empty file list stays out
    // of the parsed ones.
    command->callback([options, &status] { status = runConvert(*options); });
}

} // namespace brelin::cli
