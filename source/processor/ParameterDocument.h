#pragma once

#include <optional>
#include <juce_audio_processors/juce_audio_processors.h>

// The parameter document: a PARAMETERS element with one PARAM child (id, value) per parameter.
// It is the host state (inside JUCE's binary XML container) and the preset file format, and
// every copy of it that reaches us is untrusted: a damaged project, a preset from a forum.
// Reading therefore refuses anything a real document never needs (oversized text, DTDs and
// entity declarations, deep nesting) and applying it never lets a non-number reach a parameter.
class ParameterDocument
{
public:
    // Real documents are under 16 KB; this leaves room for hand-edited ones without letting a
    // hostile one cost much memory or time.
    static constexpr int maxDocumentBytes = 1 << 20;
    // A real document is two levels deep.
    static constexpr int maxNestingDepth = 8;

    // Why a preset file was not read or written, for the message the user sees.
    enum class Problem { none, notAPreset, tooLarge, unreadable, couldNotWrite };
    // "not a preset", "too large", "unreadable", "could not write"; empty for none.
    static juce::String describe (Problem);

    // Parses UTF-8 text held in memory; a leading byte-order mark is skipped. Null when the text
    // is refused, does not parse, or its root tag is not rootType (compared without regard to case).
    static std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t numBytes, const juce::Identifier& rootType);

    // Reads a regular file of at most maxDocumentBytes and parses it as above; on refusal,
    // problem says why.
    static std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, const juce::Identifier& rootType, Problem& problem);
    static std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, const juce::Identifier& rootType);

    // The tree's current state as a document to save. It names only finite numbers: a value
    // that is none (only a write to the tree around its parameters could put one there) is
    // saved as its parameter's value, or left out with its element when no parameter has the ID.
    static std::unique_ptr<juce::XmlElement> create (juce::AudioProcessorValueTreeState& tree);

    // The host-state container ("VC2!", length, one-line text, zero byte).
    static std::unique_ptr<juce::XmlElement> readContainer (const void* data, int sizeInBytes, const juce::Identifier& rootType);
    // The size of the container at the front of the data (header, text and zero byte), when its
    // header is sound and all the text it announces is there; nothing otherwise.
    static std::optional<size_t> containerSize (const void* data, size_t sizeInBytes);
    static void writeContainer (const juce::XmlElement& document, juce::MemoryBlock& destination);

    // Writes the document in JUCE's default text format. The target is replaced only by a
    // completely written file, so a failed write leaves whatever was there before.
    static bool writeFile (const juce::XmlElement& document, const juce::File& target);

    // How much of a document reached the parameters. A document need not name every parameter
    // (one from a version with other parameters, a preset that leaves some out): by its rules a
    // parameter it does not name keeps its value and a PARAM without a value gives the default,
    // so neither makes it partly applied.
    enum class Applied
    {
        nothing, // unusable: nothing changed
        partly,  // some value the document names was no number we can use: its parameter kept its value
        whole    // everything the document says reached the parameters
    };

    // Makes the document the tree's new state. Parameters whose values differ change (and
    // notify), parameters the document does not name keep their values (and follow the named
    // ones in ID order, as in a fresh tree), and a value that is not a finite number counts as
    // not named. The tree keeps its own type whatever the case of the document's root tag.
    static Applied apply (juce::AudioProcessorValueTreeState& tree, const juce::XmlElement& document);

    // The value of a plain decimal number whose single-precision value is finite; nothing for
    // any other text. Defined for every text, however long its digits or exponent.
    static std::optional<double> readFiniteNumber (const juce::String& text);
    static bool isFiniteNumber (const juce::String& text) { return readFiniteNumber (text).has_value(); }

private:
    static double currentValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id);
    // The container's text length when its magic is there; 0 when not or when the length is not positive.
    static int announcedLength (const void* data, size_t sizeInBytes);
    static bool hasSafeStructure (const char* text, size_t numBytes);
};
