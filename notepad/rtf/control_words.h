#pragma once

#include <string_view>

// The control words the reader knows: what each is, and what kind of thing it changes.
namespace Rtf {

enum class Word {
    Unknown,
    // destinations
    Rtf,
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    LevelText,
    Field,
    FieldInst,
    FieldResult,
    Pict,
    ListText,
    PnText,
    Pn,
    NumberBefore,
    NumberAfter,
    SkipDestination,
    KeepDestination,
    ShownDestination,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    // characters
    Par,
    Sect,
    Line,
    Tab,
    Page,
    Cell,
    Row,
    Emdash,
    Endash,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    EmSpace,
    EnSpace,
    QmSpace,
    FootnoteMark,
    KeptSymbol,
    // character formatting
    Plain,
    FontNumber,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    ColorFore,
    Highlight,
    ColorBack,
    Super,
    Sub,
    NoSuperSub,
    Hidden,
    Deleted,
    DeletedBy,
    DeletedAt,
    // paragraph formatting
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LeftIndent,
    FirstIndent,
    RightIndent,
    SpaceBefore,
    SpaceAfter,
    TabStopPosition,
    TabRight,
    TabCenter,
    TabDecimal,
    ListOverride,
    ListLevelNumber,
    PageBreakBefore,
    // tables
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    List,
    ListLevelEntry,
    LevelNfc,
    ListId,
    ListOverrideEntry,
    // old lists
    PnBullet,
    PnBody,
    PnContinue,
    PnLevel,
    PnDecimal,
    PnUpperLetter,
    PnLowerLetter,
    PnUpperRoman,
    PnLowerRoman,
    // pictures
    PngBlip,
    JpegBlip,
    OtherPicture,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
};

// Which part of the reader a word speaks to.
enum class WordKind {
    // Starts a destination: a group whose text goes somewhere else, or nowhere.
    Destination,
    // The document's character set, default font and Unicode characters.
    Document,
    // Ends a paragraph.
    Break,
    // Stands for one character.
    Symbol,
    // A mark the reader gives a place of its own: a footnote's number, a page number.
    Mark,
    Character,
    Paragraph,
    // Means something inside one table only (font, colour or list table, a picture).
    Table,
};

struct ControlWord {
    Word word = Word::Unknown;
    WordKind kind = WordKind::Destination;
    // For a Symbol: the character it stands for.
    char16_t character = 0;
};

// The word of a name ("b", "fonttbl"); Word::Unknown, a destination, for any other.
ControlWord LookUpWord(std::string_view name);

} // namespace Rtf
