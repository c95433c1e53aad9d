#include "ParameterDocument.h"
#include <charconv>
#include <cstring>
#include <set>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
const juce::Identifier idAttribute ("id");
const juce::Identifier valueAttribute ("value");

bool startsWith (const char* text, size_t numBytes, size_t at, const char* prefix) noexcept
{
    const auto length = std::strlen (prefix);
    return at + length <= numBytes && std::memcmp (text + at, prefix, length) == 0;
}

// Position just after the next occurrence of terminator at or after from, or numBytes.
size_t skipPast (const char* text, size_t numBytes, size_t from, const char* terminator) noexcept
{
    const auto length = std::strlen (terminator);
    for (size_t i = from; i + length <= numBytes; ++i)
        if (std::memcmp (text + i, terminator, length) == 0)
            return i + length;
    return numBytes;
}

bool isRegularFile (const juce::File& file)
{
   #if JUCE_WINDOWS
    return file.existsAsFile();
   #else
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #endif
}
} // namespace

//==============================================================================
bool ParameterDocument::hasSafeStructure (const char* text, size_t numBytes)
{
    // A flat scan, so that nothing recursive ever sees a hostile nesting depth. It counts an
    // element as open unless it is plainly self-closing, which never underestimates the depth
    // the XML parser will reach.
    int depth = 0;
    size_t i = 0;
    while (i < numBytes)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        if (startsWith (text, numBytes, i, "<!--"))
        {
            i = skipPast (text, numBytes, i + 4, "-->");
            continue;
        }
        if (startsWith (text, numBytes, i, "<![CDATA["))
        {
            i = skipPast (text, numBytes, i + 9, "]]>");
            continue;
        }
        if (startsWith (text, numBytes, i, "<!"))
            return false; // DOCTYPE, ENTITY and the rest of DTD syntax
        if (startsWith (text, numBytes, i, "<?"))
        {
            // Only the XML declaration, first in the text. JUCE's parser loops forever on a
            // processing instruction followed by text inside an element.
            for (size_t j = 0; j < i; ++j)
                if (! juce::CharacterFunctions::isWhitespace (text[j]))
                    return false;
            i = skipPast (text, numBytes, i + 2, "?>");
            continue;
        }

        const bool closing = startsWith (text, numBytes, i, "</");
        size_t end = i + 1;
        char quote = 0;
        for (; end < numBytes; ++end)
        {
            const char c = text[end];
            // A '<' inside a tag is never well-formed, quoted or not, and JUCE's parser can
            // loop forever on what it makes of one.
            if (c == '<')
                return false;
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }
        const bool selfClosing = end < numBytes && text[end - 1] == '/';

        if (closing)
            depth = std::max (0, depth - 1);
        else if (! selfClosing && ++depth > maxNestingDepth)
            return false;
        i = end + 1;
    }
    return true;
}

juce::String ParameterDocument::describe (Problem problem)
{
    switch (problem)
    {
        case Problem::notAPreset:    return "not a preset";
        case Problem::tooLarge:      return "too large";
        case Problem::unreadable:    return "unreadable";
        case Problem::couldNotWrite: return "could not write";
        case Problem::none:          break;
    }
    return {};
}

std::unique_ptr<juce::XmlElement> ParameterDocument::parse (const void* utf8, size_t numBytes, const juce::Identifier& rootType)
{
    const auto* text = static_cast<const char*> (utf8);
    // Some editors start UTF-8 text with a byte-order mark; the document itself begins after it.
    if (text != nullptr && startsWith (text, numBytes, 0, "\xef\xbb\xbf"))
    {
        text += 3;
        numBytes -= 3;
    }

    if (text == nullptr || numBytes == 0 || numBytes > (size_t) maxDocumentBytes)
        return {};

    // Text that is not UTF-8 would be read as something else than it says, and saved back
    // as a document that no longer parses.
    if (! juce::CharPointer_UTF8::isValidString (text, (int) numBytes) || ! hasSafeStructure (text, numBytes))
        return {};

    juce::XmlDocument document (juce::String::fromUTF8 (text, (int) numBytes));
    auto element = document.getDocumentElement();
    if (element == nullptr || ! element->hasTagName (rootType.toString()))
        return {};
    return element;
}

std::unique_ptr<juce::XmlElement> ParameterDocument::readFile (const juce::File& file, const juce::Identifier& rootType, Problem& problem)
{
    problem = Problem::unreadable;
    if (! isRegularFile (file))
        return {};
    const auto size = file.getSize();
    problem = size > maxDocumentBytes ? Problem::tooLarge : Problem::notAPreset;
    if (size <= 0 || size > maxDocumentBytes)
        return {};

    juce::FileInputStream stream (file);
    problem = Problem::unreadable;
    if (! stream.openedOk())
        return {};

    // The file may have grown since it was measured: never read more than the cap allows.
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes, maxDocumentBytes + 1);
    problem = Problem::tooLarge;
    if (bytes.getSize() > (size_t) maxDocumentBytes)
        return {};

    auto document = parse (bytes.getData(), bytes.getSize(), rootType);
    problem = document != nullptr ? Problem::none : Problem::notAPreset;
    return document;
}

std::unique_ptr<juce::XmlElement> ParameterDocument::readFile (const juce::File& file, const juce::Identifier& rootType)
{
    Problem ignored;
    return readFile (file, rootType, ignored);
}

std::unique_ptr<juce::XmlElement> ParameterDocument::create (juce::AudioProcessorValueTreeState& tree)
{
    auto document = tree.copyState().createXml();
    if (document == nullptr)
        return {};

    for (int i = document->getNumChildElements(); --i >= 0;)
    {
        auto* child = document->getChildElement (i);
        if (! child->hasAttribute (valueAttribute) || isFiniteNumber (child->getStringAttribute (valueAttribute)))
            continue;
        const auto id = child->getStringAttribute (idAttribute);
        if (tree.getParameter (id) != nullptr)
            child->setAttribute (valueAttribute, currentValue (tree, id));
        else
            document->removeChildElement (child, true);
    }
    return document;
}

int ParameterDocument::announcedLength (const void* data, size_t sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return 0;
    return std::max (0, (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
}

std::unique_ptr<juce::XmlElement> ParameterDocument::readContainer (const void* data, int sizeInBytes, const juce::Identifier& rootType)
{
    const auto length = sizeInBytes > 0 ? announcedLength (data, (size_t) sizeInBytes) : 0;
    if (length <= 0)
        return {};

    const auto available = std::min (length, sizeInBytes - 8);
    return parse (juce::addBytesToPointer (data, 8), (size_t) available, rootType);
}

std::optional<size_t> ParameterDocument::containerSize (const void* data, size_t sizeInBytes)
{
    const auto length = announcedLength (data, sizeInBytes);
    if (length <= 0 || (size_t) length + 9 > sizeInBytes)
        return std::nullopt;
    return (size_t) length + 9;
}

void ParameterDocument::writeContainer (const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    juce::AudioProcessor::copyXmlToBinary (document, destination);
}

bool ParameterDocument::writeFile (const juce::XmlElement& document, const juce::File& target)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    // The temporary gets a short name of its own: one built from the target's name would not
    // fit where the target's name alone only just does. It sits beside the target so that the
    // replace stays a rename within one folder.
    const auto temporaryName = ".save-" + juce::String::toHexString (juce::Random().nextInt()) + ".tmp";
    juce::TemporaryFile temporary (target, target.getSiblingFile (temporaryName).getNonexistentSibling (false));
    {
        juce::FileOutputStream stream (temporary.getFile());
        if (stream.failedToOpen())
            return false;
        document.writeTo (stream);
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

//==============================================================================
std::optional<double> ParameterDocument::readFiniteNumber (const juce::String& text)
{
    // Only the plain decimal form the tree writes: JUCE's own number reader would quietly turn
    // "nan", "inf", hex or trailing junk into some other value, and its exponent arithmetic
    // overflows on a crafted one. from_chars is defined for every text and rounds correctly.
    const auto utf8 = text.trim().toStdString();
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    const bool negative = p != end && *p == '-';
    if (p != end && *p == '+')
        ++p; // from_chars takes a '-' but no '+'
    const char* const number = p;
    if (negative)
        ++p;

    // The power of ten of the first significant digit, for the magnitude of a number too large
    // or too small for a double.
    long long leadingPower = 0;
    bool significant = false;
    auto isDigit = [&p, end] { return p != end && *p >= '0' && *p <= '9'; };

    long long integerDigits = 0, firstSignificant = 0;
    for (; isDigit(); ++p, ++integerDigits)
        if (! significant && *p != '0')
        {
            significant = true;
            firstSignificant = integerDigits;
        }
    if (significant)
        leadingPower = integerDigits - 1 - firstSignificant;

    long long fractionDigits = 0;
    if (p != end && *p == '.')
        for (++p; isDigit(); ++p)
        {
            ++fractionDigits;
            if (! significant && *p != '0')
            {
                significant = true;
                leadingPower = -fractionDigits;
            }
        }
    if (integerDigits + fractionDigits == 0)
        return std::nullopt;

    long long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        const bool negativeExponent = p != end && *p == '-';
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        const char* first = p;
        for (; isDigit(); ++p)
            exponent = std::min (exponent * 10 + (*p - '0'), 1000000000LL); // far past any double
        if (p == first)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (p != end)
        return std::nullopt;

    const double zero = negative ? -0.0 : 0.0;
    if (! significant)
        return zero;

    double value = 0.0;
    const auto [stop, error] = std::from_chars (number, end, value);
    if (error == std::errc::result_out_of_range)
    {
        // Beyond a double: too large is no number we can use, too small is a zero.
        if (leadingPower + exponent > 0)
            return std::nullopt;
        return zero;
    }
    if (error != std::errc() || stop != end || ! std::isfinite ((float) value))
        return std::nullopt;
    return value;
}

double ParameterDocument::currentValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return (double) tree.getRawParameterValue (id)->load();
}

ParameterDocument::Applied ParameterDocument::apply (juce::AudioProcessorValueTreeState& tree, const juce::XmlElement& document)
{
    const auto parsed = juce::ValueTree::fromXml (document);
    if (! parsed.isValid())
        return Applied::nothing;

    // The tree's own type, not the document's spelling of it, so later saves still write it.
    juce::ValueTree state (tree.state.getType());
    state.copyPropertiesFrom (parsed, nullptr);

    std::set<juce::String> named;
    bool allUsable = true;
    for (const auto& child : parsed)
    {
        auto copy = child.createCopy();
        const auto id = child.getProperty (idAttribute).toString();
        const bool known = tree.getParameter (id) != nullptr;
        // A PARAM without a value gives its parameter the default, as the tree does by itself.
        if (known && child.hasProperty (valueAttribute))
        {
            // The number as we read it, so that the tree never reads the document's text itself.
            // Not a number we can use: the parameter keeps its value, in the document's place.
            const auto number = readFiniteNumber (child.getProperty (valueAttribute).toString());
            copy.setProperty (valueAttribute, number.has_value() ? *number : currentValue (tree, id), nullptr);
            allUsable = allUsable && number.has_value();
        }
        if (known)
            named.insert (id);
        // Children we do not know (another version's parameters) are kept for the next save.
        state.appendChild (copy, nullptr);
    }

    // Parameters the document does not name keep their values. Naming them with their current
    // values keeps the tree from resetting them when it reconnects its parameters. They go in
    // ID order, where a fresh tree has them, so a saved document does not depend on the order
    // in which the host happens to list the parameters.
    juce::StringArray unnamed;
    for (auto* parameter : tree.processor.getParameters())
        if (const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (named.count (ranged->paramID) == 0 && tree.getParameter (ranged->paramID) != nullptr)
                unnamed.add (ranged->paramID);
    unnamed.sort (false);

    for (const auto& id : unnamed)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty (idAttribute, id, nullptr);
        child.setProperty (valueAttribute, currentValue (tree, id), nullptr);
        state.appendChild (child, nullptr);
    }

    tree.replaceState (state);
    return allUsable ? Applied::whole : Applied::partly;
}
