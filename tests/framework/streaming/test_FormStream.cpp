// Component trees and lone objects written as form text and read back.
#include "framework/streaming/FormStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "TestClasses.h"
#include "support/TestSupport.h"
#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"

namespace vrx::streamtest {
namespace {

// Writes component trees and single objects as form text, reads them back, and checks the text,
// the restored objects and the errors. Tree supplies a filled-in hierarchy, which several tests
// write and compare with the text of what was read. The malformed cases read into a root that
// already has content and then compare its text with a snapshot taken before. The event tests use
// Form, whose registered handlers log their calls, so that a name in the text can be followed to
// the handler it runs. Doubles that must survive exactly are compared by bit pattern, since ==
// takes -0.0 for 0.0 and finds NaN unequal to itself.
uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

// A tree with every property kind set away from its default, a collection, a typed list
// and references (A's partner B is read after A: a forward reference).
struct Tree {
  // Only the root is held here. a, b and c are plain pointers to components that are given an
  // owner inside the tree, so they must not be used once root is gone.
  std::unique_ptr<TTestComponent> root = std::make_unique<TTestComponent>(nullptr);
  TTestComponent* a;
  TTestComponent* b;
  TTestDerived* c;

  Tree() {
    root->SetName("Root");
    a = new TTestComponent(root.get());
    a->SetName("A");
    b = new TTestComponent(root.get());
    b->SetName("B");
    // C is owned by B and not by the root, so a reference to it from outside B needs a dotted
    // path: the first item's link is written as B.C.
    c = new TTestDerived(b);
    c->SetName("C");

    TTestComponent& r = *root;
    r.SetCount(-42);
    // 2^40 needs more than 32 bits, so a reader or writer that went through int would lose the
    // value.
    r.SetBig(int64_t{1} << 40);
    r.SetEnabled(false);
    r.SetKind(tkSecond);
    r.SetFlags({tfRed, tfBlue});
    // One third has no finite decimal form. The round trip has to print enough digits to get the
    // same bits back.
    r.SetRatio(1.0 / 3.0);
    // The raw value counts ten-thousandths: -1234567 is -123.4567 and appears in the text as
    // -123.4567c.
    r.SetPrice(Currency::FromRaw(-1234567));
    r.SetWhen(TDateTime(45322.75));
    // One string covers three cases of quoting: the apostrophe is doubled, the umlauts stay as
    // they are, and the line break leaves the quotes as #10, giving 'it''s Grüße'#10'line two'.
    r.SetCaption("it's Grüße\nline two");
    r.SetColor(clRed);
    // Secret must neither appear in the text nor come back: the tests look for its name in the
    // text and expect an empty string after reading.
    r.SetSecret("never written");
    r.SetTag(99);
    // This colour is written as a plain decimal number, 0x123456 being 1193046, whereas clRed
    // above goes out by name.
    r.Line()->SetColor(0x123456);
    r.Line()->SetWidth(3);
    r.Line()->Pen()->SetStyle(psDashDot);
    r.Font()->SetName("DejaVu Serif");
    r.Font()->SetStyle({fsBold, fsItalic});
    TTestItem* i0 = r.Items()->Add();
    i0->SetCaption("first");
    i0->SetWeight(0.1);
    // The items are read before the child components, so C does not exist yet when this link is
    // read. The reference has to wait until the whole tree is there.
    i0->SetLink(c);
    // The second item changes nothing but the pen of its line, which makes the round trip go
    // through a collection item and two nested objects.
    TTestItem* i1 = r.Items()->Add();
    i1->Line()->Pen()->SetColor(clNavy);
    r.Values()->SetKind(tvMixed);
    // Each alternative of the variant occurs, and reading must restore the same alternative, not
    // just an equal number. The raw currency 125000 is 12.5 and is written as 12.5c. The last
    // three doubles would turn into plain zero if the sign or the exponent were lost.
    r.Values()->Items() = {0.1, Currency::FromRaw(125000), TDateTime(45322.5), std::string("x'y"), -0.0, 1e-300,
                           std::numeric_limits<double>::denorm_min()};
    // The bitmap is local and ends with this constructor, while the picture is written later by
    // the tests. The picture therefore cannot depend on this object staying alive.
    TBitmap bmp(3, 2);
    bmp.ScanLine(1)[2] = 0xFF;  // one red pixel, bottom left
    r.Picture()->SetGraphic(&bmp);
    // The length is given because the data starts with a zero byte: built from the pointer alone,
    // the string would be empty. The four bytes are written as 0001FE7A.
    r.Values()->Blob() = std::string("\x00\x01\xFEz", 4);
    r.SetPartner(b);

    a->SetPartner(b);  // forward
    // Root and B now refer to each other. Neither order of reading could have both targets ready,
    // so references cannot be set while the properties are read.
    b->SetPartner(root.get());
    c->SetPartner(a);
    // Extra starts at 7, so 8 is enough to make the writer include it.
    c->SetExtra(8);
  }
};

TEST(FormStream, TreeRoundTripsEqual) {
  Tree t;
  std::string text = WriteComponentToText(*t.root);
  // With VRX_WRITE_FORM set to a path, the test writes its text there, replacing what the file
  // held. The comparison with the checked-in form is then made against the new text once that file
  // is put in its place.
  if (const char* out = std::getenv("VRX_WRITE_FORM")) {  // regenerates the checked-in form
    TFileStream f(out, fmCreate);
    f.WriteBuffer(text.data(), text.size());
  }
  std::unique_ptr<TComponent> back = CreateComponentFromText(text);
  ASSERT_NE(back, nullptr);
  // Equal text alone proves too little: a property the writer forgets would be missing from both
  // texts. The checks below therefore look at the restored values one by one.
  EXPECT_EQ(WriteComponentToText(*back), text);

  // A cast to a reference throws if the class is wrong, so the test ends here instead of going on
  // with a null pointer.
  auto& r = dynamic_cast<TTestComponent&>(*back);
  EXPECT_EQ(r.Name(), "Root");
  EXPECT_EQ(r.Count(), -42);
  EXPECT_EQ(r.Big(), int64_t{1} << 40);
  EXPECT_FALSE(r.Enabled());
  EXPECT_EQ(r.Kind(), tkSecond);
  EXPECT_EQ(r.Flags(), (TTestFlags{tfRed, tfBlue}));
  EXPECT_EQ(Bits(r.Ratio()), Bits(1.0 / 3.0));
  EXPECT_EQ(r.Price().Raw(), -1234567);
  EXPECT_EQ(r.When().Value(), 45322.75);
  EXPECT_EQ(r.Caption(), "it's Grüße\nline two");
  EXPECT_EQ(r.Color(), clRed);
  EXPECT_EQ(r.Secret(), "");
  EXPECT_EQ(r.Tag(), 99);
  EXPECT_EQ(r.Line()->Color(), 0x123456);
  EXPECT_EQ(r.Line()->Width(), 3);
  EXPECT_EQ(r.Line()->Pen()->Style(), psDashDot);
  EXPECT_EQ(r.Font()->Name(), "DejaVu Serif");
  EXPECT_EQ(r.Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  // The count is asserted, not just expected, because the next lines index both items.
  ASSERT_EQ(r.Items()->Count(), 2);
  EXPECT_EQ(r.Items()->Items(0)->Caption(), "first");
  EXPECT_EQ(r.Items()->Items(1)->Line()->Pen()->Color(), clNavy);

  ASSERT_EQ(r.ComponentCount(), 2);
  auto* a = dynamic_cast<TTestComponent*>(r.FindComponent("A"));
  auto* b = dynamic_cast<TTestComponent*>(r.FindComponent("B"));
  ASSERT_TRUE(a && b);
  // FindComponent is called on B, C's owner, as C is not among the two components of the root.
  auto* c = dynamic_cast<TTestDerived*>(b->FindComponent("C"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Extra(), 8);
  // The references must lead to the components of the new tree. These pointers were found in it,
  // so a link back into the source tree t would fail.
  EXPECT_EQ(r.Partner(), b);
  EXPECT_EQ(a->Partner(), b);
  EXPECT_EQ(b->Partner(), &r);
  EXPECT_EQ(c->Partner(), a);
  EXPECT_EQ(r.Items()->Items(0)->Link(), c);

  const auto& items = r.Values()->Items();
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(Bits(std::get<double>(items[0])), Bits(0.1));
  EXPECT_EQ(std::get<Currency>(items[1]).Raw(), 125000);
  EXPECT_EQ(std::get<TDateTime>(items[2]).Value(), 45322.5);
  EXPECT_EQ(std::get<std::string>(items[3]), "x'y");
  // With == this check would also accept 0.0, and the lost sign would go unnoticed.
  EXPECT_EQ(Bits(std::get<double>(items[4])), Bits(-0.0));
  EXPECT_EQ(Bits(std::get<double>(items[5])), Bits(1e-300));
  EXPECT_EQ(Bits(std::get<double>(items[6])), Bits(std::numeric_limits<double>::denorm_min()));

  EXPECT_EQ(r.Values()->Blob(), std::string("\x00\x01\xFEz", 4));
  ASSERT_NE(r.Picture()->Graphic(), nullptr);
  TBitmap* bmp = r.Picture()->Bitmap();
  ASSERT_EQ(bmp->Width(), 3);
  ASSERT_EQ(bmp->Height(), 2);
  EXPECT_EQ(bmp->ScanLine(1)[2], 0xFF);
  // The same byte in the other row must still be zero. Together with the check before it, this
  // catches an image that comes back upside down.
  EXPECT_EQ(bmp->ScanLine(0)[2], 0x00);

  // Loaded ran once on every component, while csLoading was still set, after the fix-ups.
  for (TTestComponent* x : {&r, a, b, static_cast<TTestComponent*>(c)}) {
    EXPECT_EQ(x->loadedCalls, 1) << x->Name();
    EXPECT_TRUE(x->loadingDuringLoaded) << x->Name();
    EXPECT_EQ(x->partnerAtLoaded, x->Partner()) << x->Name();
    // Loaded() saw csLoading set, but by the time the caller gets the tree both states must be
    // cleared on each component.
    EXPECT_FALSE(x->ComponentState().Contains(csLoading));
    EXPECT_FALSE(x->ComponentState().Contains(csReading));
  }
}

// The first comparison catches a change in the writer, the second a change in the reader. When
// Tree or the format is changed on purpose, the file has to be regenerated through VRX_WRITE_FORM.
TEST(FormStream, CheckedInFormStillReadsAndWritesTheSame) {
  // The text of an older build: the format must stay readable and be written the same way.
  TFileStream file(test::DataPath("streaming/tree.form"), fmOpenRead);
  // The string gets its full size first, because ReadBuffer fills existing memory and does not
  // enlarge the string.
  std::string text(static_cast<size_t>(file.Size()), '\0');
  file.ReadBuffer(text.data(), text.size());
  Tree t;
  EXPECT_EQ(WriteComponentToText(*t.root), text);
  EXPECT_EQ(WriteComponentToText(*CreateComponentFromText(text)), text);
}

TEST(FormStream, TextLooksAsDocumented) {
  Tree t;
  std::string text = WriteComponentToText(*t.root);
  for (const char* line : {"object Root: TTestComponent\n", "  Tag = 99\n", "  Kind = tkSecond\n",
                           "  Flags = [tfRed, tfBlue]\n", "  Price = -123.4567c\n", "  When = 45322.75d\n",
                           "  Caption = 'it''s Grüße'#10'line two'\n", "  Color = clRed\n",
                           "  Line.Color = 1193046\n", "  Line.Pen.Style = psDashDot\n",
                           "  Font.Name = 'DejaVu Serif'\n", "  Items = <\n    item\n      Caption = 'first'\n",
                           "      Link = B.C\n", "  Values.Kind = tvMixed\n", "  Values.FValues = (\n    0.1\n    12.5c\n",
                           "  Picture.Data = {\n", "  Values.Blob = {\n    0001FE7A}\n", "  Partner = B\n", "  object A: TTestComponent\n", "    Partner = B\n  end\n",
                           "    object C: TTestDerived\n", "      Partner = A\n      Extra = 8\n"}) {
    // Fragments are searched one at a time, so a failure names the one that is missing. Those that
    // span several lines also fix the order and the indentation, such as A's partner being
    // directly followed by its end.
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << text;
  }
  EXPECT_EQ(text.find("Secret"), std::string::npos);
}

TEST(FormStream, DefaultsAreLeftOut) {
  TTestComponent fresh(nullptr);
  fresh.SetName("Fresh");
  // Only what has no default remains: the font (as the framework writes it) and the collection.
  EXPECT_EQ(WriteComponentToText(fresh),
            "object Fresh: TTestComponent\n"
            "  Font.Charset = DEFAULT_CHARSET\n"
            "  Font.Color = clBlack\n"
            "  Font.Height = -11\n"
            "  Font.Name = 'Tahoma'\n"
            "  Font.Style = []\n"
            "  Items = <>\n"
            "end\n");
  // This component has no name and can still be written. A name is only required where something
  // refers to the component.
  TTestDerived derived(nullptr);
  EXPECT_EQ(WriteComponentToText(derived).find("Extra"), std::string::npos);
  // Zero is written because it is compared with the declared default of 7. Were it left out,
  // reading would bring back 7.
  derived.SetExtra(0);
  EXPECT_NE(WriteComponentToText(derived).find("  Extra = 0\n"), std::string::npos);
}

TEST(FormStream, NestedObjectComparedWithANewHoldersObject) {
  // Frame starts at width 5 and a grey pen in its holder; TTestLine's own defaults are 1 and
  // black. Values equal to a new holder's are left out, the class defaults are written.
  TTestComponent c(nullptr);
  EXPECT_EQ(WriteComponentToText(c).find("Frame"), std::string::npos);
  // 1 is the default of TTestLine but not the starting width of Frame, which is 5. If the writer
  // compared with the class default it would leave this out, and the text would read back as 5.
  c.Frame()->SetWidth(1);
  c.Frame()->Pen()->SetColor(clBlack);
  std::string text = WriteComponentToText(c);
  EXPECT_NE(text.find("  Frame.Width = 1\n  Frame.Pen.Color = clBlack\n"), std::string::npos) << text;
  std::unique_ptr<TComponent> back = CreateComponentFromText(text);
  auto& r = dynamic_cast<TTestComponent&>(*back);
  EXPECT_EQ(r.Frame()->Width(), 1);
  EXPECT_EQ(r.Frame()->Pen()->Color(), clBlack);
}

TEST(FormStream, ReadsIntoAnExistingRootAndItsComponents) {
  Tree t;
  std::string text = WriteComponentToText(*t.root);
  TTestComponent target(nullptr);
  // A is found by its name, so the name must be set before the read. B and C do not exist in
  // target and are created.
  auto* a = new TTestComponent(&target);  // exists already: read into, not duplicated
  a->SetName("A");
  ReadComponentFromText(text, target);
  // The target had no name, and takes Root from the text.
  EXPECT_EQ(target.Name(), "Root");
  // Two means A and B: C is counted under B, and a second A would have made it three.
  EXPECT_EQ(target.ComponentCount(), 2);
  EXPECT_EQ(target.FindComponent("A"), a);
  EXPECT_EQ(a->Partner(), target.FindComponent("B"));
  EXPECT_EQ(WriteComponentToText(target), text);
}

TEST(FormStream, FloatsReadBackBitExactWhateverTheDecimalSeparator) {
  // The list holds the awkward cases: fractions that are not exact in binary, the smallest and the
  // largest subnormal, the largest finite value, negative zero, both infinities and NaN.
  const double values[] = {0.1,
                           1.0 / 3.0,
                           1e-300,
                           -0.0,
                           std::numeric_limits<double>::denorm_min(),
                           2.2250738585072009e-308,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  // A copy, not a reference, since the settings themselves are changed in the loop and have to be
  // put back from it.
  TFormatSettings saved = FormatSettings();
  for (char sep : {'.', ','}) {
    FormatSettings().DecimalSeparator = sep;
    FormatSettings().ThousandSeparator = sep == ',' ? '.' : ',';
    for (double v : values) {
      TTestComponent c(nullptr);
      // For -0.0 the writer's test against the default matters as well. Ratio starts at 0.0, which
      // == calls equal, so a plain comparison would leave the property out and lose the sign.
      c.SetRatio(v);
      // The same value also goes through the typed list, which is written by the class's own
      // DefineProperties and not as an ordinary property.
      c.Values()->Items() = {v};
      std::string text = WriteComponentToText(c);
      FormatSettings() = saved;  // read with the other separator
      std::unique_ptr<TComponent> back = CreateComponentFromText(text);
      // The settings were restored for reading, so the separator under test is set again before
      // the next value is written.
      FormatSettings().DecimalSeparator = sep;
      auto& r = dynamic_cast<TTestComponent&>(*back);
      double item = std::get<double>(r.Values()->Items().at(0));
      // For NaN only the fact of being NaN is checked; its bits may differ after reading.
      if (std::isnan(v)) {
        EXPECT_TRUE(std::isnan(r.Ratio()) && std::isnan(item));
      } else {
        EXPECT_EQ(Bits(r.Ratio()), Bits(v)) << text;
        EXPECT_EQ(Bits(item), Bits(v)) << text;
      }
    }
  }
  // These settings outlive the test, so a separator left behind would affect whatever formats
  // numbers next.
  FormatSettings() = saved;
}

TEST(FormStream, LoneObjectRoundTrips) {
  TFont font;
  font.SetName("DejaVu Sans Mono");
  font.SetHeight(-20);
  font.SetColor(clMaroon);
  font.SetStyle({fsUnderline});
  font.SetPitch(fpFixed);
  std::string text = WriteObjectToText(font);
  // A lone object has its class but no name in the heading. Pitch appears here and not in the text
  // of a fresh component's font, because fpFixed is not its default.
  EXPECT_EQ(text,
            "object TFont\n"
            "  Charset = DEFAULT_CHARSET\n"
            "  Color = clMaroon\n"
            "  Height = -20\n"
            "  Name = 'DejaVu Sans Mono'\n"
            "  Pitch = fpFixed\n"
            "  Style = [fsUnderline]\n"
            "end\n");
  TFont back;
  ReadObjectFromText(text, back);
  EXPECT_EQ(WriteObjectToText(back), text);

  TBrush brush;
  brush.SetColor(clRed);
  brush.SetStyle(bsClear);
  TBrush brushBack;
  ReadObjectFromText(WriteObjectToText(brush), brushBack);
  EXPECT_EQ(brushBack.Color(), clRed);
  EXPECT_EQ(brushBack.Style(), bsClear);  // colour first, so the clear style survives
}

TEST(FormStream, StreamsCarryTheText) {
  Tree t;
  TMemoryStream stream;
  WriteComponentToStream(stream, *t.root);
  // Writing leaves the position at the end of the stream. Without going back to 0 the reader would
  // start after the text.
  stream.SetPosition(0);
  TTestComponent back(nullptr);
  ReadComponentFromStream(stream, back);
  EXPECT_EQ(WriteComponentToText(back), WriteComponentToText(*t.root));
}

// ---- Malformed input: every failure names line and column, and changes nothing ----

struct BadForm {
  // Becomes part of the test's name, so it must be unique among the cases and consist of letters,
  // digits and underscores.
  const char* name;
  const char* text;
  // A part of the expected error text, found anywhere in it. Where a case is about the position,
  // the line and column belong in here.
  const char* message;
};

class MalformedTree : public ::testing::TestWithParam<BadForm> {};

// Many cases put valid content before the mistake, for instance Count = 1 ahead of an unknown
// property. A reader that applied values as it went would leave Count at 1 instead of 5, and the
// comparison with the earlier text would show it.
TEST_P(MalformedTree, ThrowsAndLeavesTheRootUnchanged) {
  const BadForm& c = GetParam();
  TTestComponent root(nullptr);
  root.SetName("Root");
  root.SetCount(5);
  auto* keep = new TTestComponent(&root);
  // The existing child gives the cases something to collide with: ExistingOfOtherClass names A
  // with another class, and UnresolvedInItem starts its path at A.
  keep->SetName("A");
  // The handler has the signature of OnValue. Giving it to OnChange must fail on the type, not
  // because the name is unknown.
  root.RegisterMethod<TTestValueEvent>("RootValue", [](TObject*, int) {});
  std::string before = WriteComponentToText(root);
  try {
    ReadComponentFromText(c.text, root);
    // FAIL returns from the test, so the checks after the catch block run only when the expected
    // kind of error was thrown.
    FAIL() << "no error for " << c.name;
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
  EXPECT_EQ(WriteComponentToText(root), before);
  // The count catches a child that was created before the error and left in the tree. In
  // ErrorAfterChildren, N is complete when M fails, and must not remain.
  EXPECT_EQ(root.ComponentCount(), 1);
  // A failed read must not announce itself as finished: Loaded() may not have run on the child
  // that was there before.
  EXPECT_EQ(keep->loadedCalls, 0);
}

// Lines and columns count from 1. An unknown property is reported where its name starts, a bad
// value where the value starts: in "  Count = 'ten'" the name is at column 3 and the string at
// column 11. In a set the offending member counts, so tfPink in "  Flags = [tfRed, tfPink]" is at
// column 19. An unterminated list is reported at its opening bracket, column 20 after "
// Values.FValues = ", and not at the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTree,
    ::testing::Values(
        BadForm{"UnknownClass", "object Root: TTestComponent\n  Count = 1\n  object X: TNoSuchClass\n  end\nend\n",
                "line 3, column 3: class TNoSuchClass not found"},
        BadForm{"UnknownProperty", "object Root: TTestComponent\n  Count = 1\n  Foo = 1\nend\n",
                "line 3, column 3: unknown property 'Foo' of TTestComponent"},
        BadForm{"UnknownNested", "object Root: TTestComponent\n  Line.Pen.Bogus = 1\nend\n",
                "line 2, column 3: unknown property 'Bogus' of TPen"},
        BadForm{"NotAnObject", "object Root: TTestComponent\n  Count.X = 1\nend\n",
                "line 2, column 3: property 'Count' of TTestComponent has no sub-properties"},
        BadForm{"ObjectGivenValue", "object Root: TTestComponent\n  Font = 1\nend\n", "is an object"},
        BadForm{"WrongKindInteger", "object Root: TTestComponent\n  Count = 'ten'\nend\n",
                "line 2, column 11: property 'Count' of TTestComponent: expected an integer, found a string"},
        BadForm{"WrongKindString", "object Root: TTestComponent\n  Caption = 3\nend\n",
                "line 2, column 13: property 'Caption' of TTestComponent: expected a string, found an integer"},
        BadForm{"WrongKindBoolean", "object Root: TTestComponent\n  Enabled = Yes\nend\n",
                "line 2, column 13: property 'Enabled' of TTestComponent: expected True or False"},
        BadForm{"IntegerRange", "object Root: TTestComponent\n  Count = 99999999999\nend\n", "out of range"},
        BadForm{"UnsignedDecimalForASignedInteger", "object Root: TTestComponent\n  Count = 4294967295\nend\n",
                "line 2, column 11: property 'Count' of TTestComponent: integer 4294967295 out of range"},
        BadForm{"BadEnumMember", "object Root: TTestComponent\n  Kind = tkThird\nend\n",
                "line 2, column 10: property 'Kind' of TTestComponent: 'tkThird' is not a member of TTestKind"},
        BadForm{"BadSetMember", "object Root: TTestComponent\n  Flags = [tfRed, tfPink]\nend\n",
                "line 2, column 19: property 'Flags' of TTestComponent: 'tfPink' is not a member of TTestFlag"},
        BadForm{"BadColour", "object Root: TTestComponent\n  Color = clPlaid\nend\n", "'clPlaid' is not a colour name"},
        BadForm{"SetterRefuses", "object Root: TTestComponent\n  Line.Width = -1\nend\n",
                "line 2, column 16: property 'Width' of TTestLine: a width is never negative"},
        BadForm{"CollectionExpected", "object Root: TTestComponent\n  Items = (1)\nend\n", "expected a collection"},
        BadForm{"UnknownItemProperty",
                "object Root: TTestComponent\n  Items = <\n    item\n      Nope = 1\n    end>\nend\n",
                "line 4, column 7: unknown property 'Nope' of TTestItem"},
        BadForm{"UnresolvedReference", "object Root: TTestComponent\n  Partner = Nobody\nend\n",
                "line 2, column 13: unresolved reference 'Nobody'"},
        BadForm{"UnresolvedInItem",
                "object Root: TTestComponent\n  Items = <\n    item\n      Link = A.Z\n    end>\nend\n",
                "line 4, column 14: unresolved reference 'A.Z'"},
        BadForm{"ReferenceOfWrongClass",
                "object Root: TTestComponent\n  Partner = P\n  object P: TComponent\n  end\nend\n",
                "'P' is a TComponent, which property 'Partner'"},
        BadForm{"ReferenceNotAName", "object Root: TTestComponent\n  Partner = 'A'\nend\n",
                "expected a component name, found a string"},
        BadForm{"ListItemOfWrongKind",
                "object Root: TTestComponent\n  Values.Kind = tvMoney\n  Values.FValues = (\n    1.5c\n    2.5)\nend\n",
                "line 5, column 5: property 'FValues': expected a currency, found a float"},
        BadForm{"ListOfWrongKindForLabels",
                "object Root: TTestComponent\n  Values.Kind = tvLabel\n  Values.FValues = (\n    45000.5d)\nend\n",
                "line 4, column 5: property 'FValues': expected a string, found a date"},
        BadForm{"ClassReaderRefuses",
                "object Root: TTestComponent\n  Values.Kind = tvLabel\n  Values.FValues = (\n    'ok'\n    'bad')\nend\n",
                "line 5, column 5: property 'FValues': 'bad' is no label"},
        BadForm{"DefinedNotAList", "object Root: TTestComponent\n  Values.FValues = 1.5\nend\n",
                "line 2, column 20: property 'FValues': expected a list, found a float"},
        BadForm{"BinaryExpected", "object Root: TTestComponent\n  Values.Blob = (1)\n  end\n",
                "line 2, column 17: property 'Blob' expects binary data, found a list"},
        BadForm{"PictureNotBinary", "object Root: TTestComponent\n  Picture.Data = 'png'\nend\n", "expected binary data"},
        BadForm{"PictureCorrupt", "object Root: TTestComponent\n  Picture.Data = {00112233}\nend\n",
                "line 2, column 18: property 'Picture'"},
        BadForm{"WrongRootClass", "object Root: TTestDerived\nend\n", "line 1, column 1: the text holds a TTestDerived"},
        BadForm{"ExistingOfOtherClass", "object Root: TTestComponent\n  object A: TTestDerived\n  end\nend\n",
                "line 2, column 3: 'A' is a TTestComponent, the text makes it a TTestDerived"},
        BadForm{"DuplicateChild",
                "object Root: TTestComponent\n  object Q: TTestComponent\n  end\n  object Q: TTestDerived\n  end\nend\n",
                "line 4, column 3: 'Q' is a TTestComponent, the text makes it a TTestDerived"},
        BadForm{"BadChildName", "object Root: TTestComponent\n  object TTestComponent\n  end\n  object B: TFont\n  end\nend\n",
                "line 4, column 3: class TFont is not a component"},
        BadForm{"ErrorAfterChildren",
                "object Root: TTestComponent\n  object N: TTestComponent\n    Count = 1\n  end\n  object M: TTestComponent\n    Count = x\n  end\nend\n",
                "line 6, column 13"},
        BadForm{"Truncated", "object Root: TTestComponent\n  Count = 1\n  object N: TTestComponent\n    Count = 2\n",
                "line 5, column 1: unexpected end of text"},
        BadForm{"TruncatedInList", "object Root: TTestComponent\n  Values.FValues = (\n    1.5\n",
                "line 2, column 20: unterminated list"},
        BadForm{"HandlerAsString", "object Root: TTestComponent\n  Count = 1\n  OnChange = 'RootChange'\nend\n",
                "line 3, column 14: property 'OnChange' of TTestComponent: expected a handler name, found a string"},
        BadForm{"HandlerAsNumber", "object Root: TTestComponent\n  OnChange = 12\nend\n",
                "line 2, column 14: property 'OnChange' of TTestComponent: expected a handler name, found an integer"},
        BadForm{"HandlerAsSet", "object Root: TTestComponent\n  OnChange = [RootChange]\nend\n",
                "line 2, column 14: property 'OnChange' of TTestComponent: expected a handler name, found a set"},
        BadForm{"HandlerDotted", "object Root: TTestComponent\n  Line.OnChange = Form1.LineChange\nend\n",
                "line 2, column 19: property 'OnChange' of TTestLine: 'Form1.LineChange' is not a handler name"},
        BadForm{"HandlerOfOtherEventType",
                "object Root: TTestComponent\n  Count = 1\n  object A: TTestComponent\n    OnChange = RootValue\n  end\nend\n",
                "line 4, column 16: property 'OnChange' of TTestComponent: handler 'RootValue' is a TTestValueEvent, "
                "not a TNotifyEvent"},
        BadForm{"HandlerOnUnpublishedEvent", "object Root: TTestComponent\n  OnValue = RootValue\nend\n",
                "line 2, column 3: unknown property 'OnValue' of TTestComponent"}),
    [](const ::testing::TestParamInfo<BadForm>& info) { return std::string(info.param.name); });

TEST(FormStream, PropertyGivenTwiceTakesTheLastValue) {
  // The first collection's items (and their pending references) are gone when the second
  // is read; their references must not be resolved into freed items.
  std::unique_ptr<TComponent> back = CreateComponentFromText(
      "object Root: TTestComponent\n"
      "  Count = 1\n"
      "  Items = <\n    item\n      Link = A\n    end>\n"
      "  Items = <\n    item\n      Caption = 'second'\n    end>\n"
      "  Count = 2\n"
      "  object A: TTestComponent\n  end\n"
      "end\n");
  auto& r = dynamic_cast<TTestComponent&>(*back);
  EXPECT_EQ(r.Count(), 2);
  ASSERT_EQ(r.Items()->Count(), 1);
  EXPECT_EQ(r.Items()->Items(0)->Caption(), "second");
  // The first item's link named A, which does exist at the end of the text. The surviving item
  // must not inherit it, as its own text has no Link.
  EXPECT_EQ(r.Items()->Items(0)->Link(), nullptr);
}

TEST(FormStream, UnknownRootClassCannotBeCreated) {
  EXPECT_THROW(CreateComponentFromText("object X: TNoSuchClass\nend\n"), EClassNotFound);
  // TFont is a class but not a component, so this fails differently from a class name that cannot
  // be found.
  EXPECT_THROW(CreateComponentFromText("object X: TFont\nend\n"), EReadError);
}

TEST(FormStream, LoneObjectFailureLeavesItUnchanged) {
  TFont font;
  font.SetName("Keep");
  // Name comes before the faulty Height. The check below shows that the good value was not applied
  // either.
  EXPECT_THROW(ReadObjectFromText("object TFont\n  Name = 'Changed'\n  Height = 'x'\nend\n", font), EReadError);
  EXPECT_EQ(font.Name(), "Keep");
  // The class in the heading must be that of the object being read into, even when the text sets
  // nothing.
  EXPECT_THROW(ReadObjectFromText("object TPen\nend\n", font), EReadError);
}

TEST(FormStream, WriterRefusesWhatCannotBeReadBack) {
  TTestComponent root(nullptr);
  root.SetName("Root");
  auto* unnamed = new TTestComponent(&root);
  // A reference is written as a name, and this component has none, so there is nothing the reader
  // could look up.
  root.SetPartner(unnamed);
  EXPECT_THROW(WriteComponentToText(root), EWriteError);
  // The partner is cleared first, so the second refusal can only come from the enum value.
  root.SetPartner(nullptr);
  // 9 is a valid value of the enum's uint8_t base but has no member name to write.
  root.SetKind(static_cast<TTestKind>(9));
  EXPECT_THROW(WriteComponentToText(root), EWriteError);
}

TEST(FormStream, GlobalFinderResolvesReferencesOutsideTheTree) {
  TTestComponent other(nullptr);
  other.SetName("Other");
  auto* target = new TTestComponent(&other);
  target->SetName("T");
  TTestComponent root(nullptr);
  root.SetName("Root");
  root.SetPartner(target);
  std::string text = WriteComponentToText(root);
  // The path starts with the name of the other tree's root, as T alone could not be told from a
  // component of this tree.
  EXPECT_NE(text.find("Partner = Other.T\n"), std::string::npos) << text;
  // With no finder installed the path leads nowhere, and reading fails rather than leaving the
  // partner null.
  EXPECT_THROW(CreateComponentFromText(text), EReadError);
  SetFindGlobalComponent([&](std::string_view path) -> TComponent* { return path == "Other.T" ? target : nullptr; });
  std::unique_ptr<TComponent> back = CreateComponentFromText(text);
  // The finder refers to local variables of this test, so it has to be removed before they go out
  // of scope.
  SetFindGlobalComponent(nullptr);
  EXPECT_EQ(dynamic_cast<TTestComponent&>(*back).Partner(), target);
}

// ---- Events: handlers named in the text ----

// A root as a form class is: it registers its handlers under the names its form file uses.
struct Form {
  TTestComponent root{nullptr};
  std::vector<std::string> calls;  // "handler:sender" per call

  // The type given to RegisterMethod is the event type the handler may be bound to. The lambdas
  // hold this, so the Form must stay alive for as long as its root's events can fire.
  Form() {
    root.SetName("Form1");
    root.RegisterMethod<TNotifyEvent>("Form1Change", [this](TObject* s) { Called("Form1Change", s); });
    root.RegisterMethod<TNotifyEvent>("LineChange", [this](TObject* s) { Called("LineChange", s); });
    // The value is added to the handler's name, so Value(7) on Button is logged as
    // Form1Value7:Button and shows that the argument arrived.
    root.RegisterMethod<TTestValueEvent>(
        "Form1Value", [this](TObject* s, int v) { Called("Form1Value" + std::to_string(v), s); });
  }
  void Called(const std::string& handler, TObject* sender) {
    // A sender that is null or not a component gives a null pointer here and is logged as "line".
    auto* c = dynamic_cast<TComponent*>(sender);
    calls.push_back(handler + ":" + (c ? c->Name() : std::string("line")));
  }
};

// The tests compare this with the writer's output as a whole, so order, indentation and the font
// lines must be exactly what the writer produces. Button has no Count although its constructor
// sets 5, because TTestDerived declares 5 as its default. OnValue can stand under Button only
// because TTestDerived publishes it.
constexpr const char* kEventForm =
    "object Form1: TTestComponent\n"
    "  Line.OnChange = LineChange\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clBlack\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'Tahoma'\n"
    "  Font.Style = []\n"
    "  Items = <>\n"
    "  OnChange = Form1Change\n"
    "  object Button: TTestDerived\n"
    "    Font.Charset = DEFAULT_CHARSET\n"
    "    Font.Color = clBlack\n"
    "    Font.Height = -11\n"
    "    Font.Name = 'Tahoma'\n"
    "    Font.Style = []\n"
    "    Items = <>\n"
    "    OnChange = Form1Change\n"
    "    OnValue = Form1Value\n"
    "  end\n"
    "end\n";

TEST(FormStreamEvents, HandlersOfTheRootAreFoundAndCalledAndTheTextWritesBackTheSame) {
  Form f;
  ReadComponentFromText(kEventForm, f.root);
  auto* button = dynamic_cast<TTestDerived*>(f.root.FindComponent("Button"));
  ASSERT_NE(button, nullptr);
  // A child's events are the root's handlers too, as a form's controls call the form's methods.
  EXPECT_EQ(button->OnChange.HandlerName(), "Form1Change");
  button->Change();
  button->Value(7);
  f.root.Change();
  // The event is called directly, as TTestLine has no method that fires it, and with no sender.
  f.root.Line()->OnChange(nullptr);
  EXPECT_EQ(f.calls, (std::vector<std::string>{"Form1Change:Button", "Form1Value7:Button",
                                               "Form1Change:Form1", "LineChange:line"}));
  EXPECT_EQ(WriteComponentToText(f.root), kEventForm);
}

TEST(FormStreamEvents, UnknownHandlerNamesAreKeptAndWrittenBack) {
  // A program that only shows a form has none of the designer's handlers.
  std::string text = kEventForm;
  std::unique_ptr<TComponent> back = CreateComponentFromText(text);
  auto& root = dynamic_cast<TTestComponent&>(*back);
  EXPECT_EQ(root.OnChange.HandlerName(), "Form1Change");
  // The name is kept but there is no function behind it, so the event counts as empty and Change()
  // skips it.
  EXPECT_FALSE(root.OnChange);
  root.Change();  // nothing to call, nothing thrown
  EXPECT_EQ(WriteComponentToText(root), text);
  // nil clears a handler.
  ReadComponentFromText("object Form1: TTestComponent\n  OnChange = nil\nend\n", root);
  EXPECT_EQ(root.OnChange.HandlerName(), "");
  // The line break and exactly two spaces limit the search to the root's own event: Button's line
  // is indented by four, and the line's event begins with Line.
  EXPECT_EQ(WriteComponentToText(root).find("\n  OnChange"), std::string::npos);
}

TEST(FormStreamEvents, TheFindMethodHookResolvesWhatTheRootDoesNotKnow) {
  Form f;
  std::vector<std::string> asked;
  TComponent* rootSeen = nullptr;
  // Stands in for a lookup outside the root. An empty TMethod means the name is unknown here too;
  // the event then keeps the name without a function, as Nowhere shows below.
  const TFindMethod hook = [&](TComponent* root, std::string_view name) -> TMethod {
    asked.emplace_back(name);
    rootSeen = root;
    if (name == "Elsewhere") return TNotifyEvent([&](TObject* s) { f.Called("Elsewhere", s); });
    return {};
  };
  ReadComponentFromText(
      "object Form1: TTestComponent\n"
      "  OnChange = Elsewhere\n"
      "  Line.OnChange = LineChange\n"
      "  object A: TTestComponent\n"
      "    OnChange = elsewhere\n"
      "    Line.OnChange = Nowhere\n"
      "  end\n"
      "end\n",
      f.root, hook);
  // Asked once per name over the trial read and the real one, never for a name the root has;
  // names compare ignoring case.
  EXPECT_EQ(asked, (std::vector<std::string>{"Elsewhere", "Nowhere"}));
  // The hook is given the root of the read, even when the event belongs to a child such as A.
  EXPECT_EQ(rootSeen, &f.root);
  auto* a = dynamic_cast<TTestComponent*>(f.root.FindComponent("A"));
  ASSERT_NE(a, nullptr);
  f.root.Change();
  a->Change();
  f.root.Line()->OnChange(nullptr);
  EXPECT_EQ(f.calls, (std::vector<std::string>{"Elsewhere:Form1", "Elsewhere:A", "LineChange:line"}));
  EXPECT_EQ(a->OnChange.HandlerName(), "elsewhere");  // as the text spells it
  EXPECT_EQ(a->Line()->OnChange.HandlerName(), "Nowhere");
  EXPECT_FALSE(a->Line()->OnChange);

  // A lone object has no root: only the hook is asked.
  TTestLine line;
  // The log is emptied so that the next check sees this read alone. Elsewhere is asked for again,
  // so answers are not carried over from one read to the next.
  asked.clear();
  ReadObjectFromText("object TTestLine\n  OnChange = Elsewhere\nend\n", line, hook);
  EXPECT_EQ(asked, (std::vector<std::string>{"Elsewhere"}));
  EXPECT_EQ(rootSeen, nullptr);
  ASSERT_TRUE(line.OnChange);
  // Colour, width and pen are still at their defaults, which leaves the handler's name as the only
  // property in the text.
  EXPECT_EQ(WriteObjectToText(line), "object TTestLine\n  OnChange = Elsewhere\nend\n");
}

TEST(FormStreamEvents, HandlersAssignedInCodeWriteNothingUnlessNamed) {
  TTestComponent root(nullptr);
  root.SetName("Root");
  const std::string plain = WriteComponentToText(root);
  int calls = 0;
  root.OnChange = [&](TObject*) { ++calls; };
  root.Line()->OnChange = [&](TObject*) { ++calls; };
  // A lambda has no name that could be written, so the text must be the same as before the
  // handlers were assigned.
  EXPECT_EQ(WriteComponentToText(root), plain);
  // Assigning a lambda drops a name read before: the name was the old handler's.
  root.OnChange.SetHandler("Named", [&](TObject*) { calls += 10; });
  root.OnChange = [&](TObject*) { ++calls; };
  EXPECT_EQ(root.OnChange.HandlerName(), "");
  root.OnChange.SetHandler("Named", [&](TObject*) { calls += 10; });
  EXPECT_NE(WriteComponentToText(root).find("  OnChange = Named\n"), std::string::npos);
  root.Change();
  // Nothing has fired an event before this, so 10 means the named handler ran exactly once and
  // none of the replaced ones, which add 1, ran with it.
  EXPECT_EQ(calls, 10);
  // A name that would not read back is refused.
  root.OnChange.SetHandler("two words", nullptr);
  // The name alone causes the refusal, even with no function behind it: a handler name in the text
  // is a single word, and the space would split it.
  EXPECT_THROW(WriteComponentToText(root), EWriteError);
}

}  // namespace
}  // namespace vrx::streamtest
