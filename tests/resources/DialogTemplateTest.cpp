// The dialog templates: every dialog the program runs exists with the
// controls its code addresses (ids, kinds, texts, edit limits), and each
// template is laid out so that nothing overlaps or sticks out.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "resources/Resources.h"

namespace galvo {
namespace {

using K = ControlKind;

// The layout and button tests loop over this list, so a new dialog is covered by them only once it
// is entered here. CaptionsAsTheProgramShowsThem compares its length with the caption map, so the
// two have to grow together.
constexpr std::string_view kAllDialogs[] = {
    "ABOUT",          "PARAMETERS", "CURRENT",        "PERIOD_MS",      "DESCRIPTION_0", "METHOD_INSERT",
    "METHOD_DELETE",  "TIME_AXIS",  "POTENTIAL_AXIS", "GRAPH_SETUP",    "PAGE_SETUP",    "CALIBR_POTENTIAL",
    "CALIBR_CURRENT", "ADC_INPUT",  "DEVICE_TEST_0",  "CELL_CONSTANTS",
};

// Records a failure for a missing dialog but still returns a reference, to an empty static
// template, so callers can go on without a null check. Looking up a control in that template then
// gives null, which the callers assert on where they need the control.
const TDialogTemplate& Dialog(std::string_view name) {
  const TDialogTemplate* dialog = FindDialogTemplate(name);
  if (dialog == nullptr) {
    ADD_FAILURE() << "no dialog " << name;
    static const TDialogTemplate empty;
    return empty;
  }
  return *dialog;
}

// Returns the first control with the id, or null if there is none. The pointer leads into the
// template's own list, so it is good only as long as the template is.
// IdsAreUniqueExceptUnnamedControls makes sure that the first match is the only one for ids other
// than -1.
const TControlTemplate* Control(const TDialogTemplate& dialog, int id) {
  for (const auto& control : dialog.controls)
    if (control.id == id) return &control;
  return nullptr;
}

// Compares whole texts, not parts. A label spread over two controls therefore needs two entries in
// kTexts, such as "Number of the" and "method deleted".
bool HasText(const TDialogTemplate& dialog, std::string_view text) {
  for (const auto& control : dialog.controls)
    if (control.text == text) return true;
  return false;
}

// The lower-case "about" must fail although "ABOUT" exists: names are matched with case.
TEST(DialogTemplates, UnknownNameGivesNull) {
  EXPECT_EQ(FindDialogTemplate("NO_SUCH_DIALOG"), nullptr);
  EXPECT_EQ(FindDialogTemplate("about"), nullptr);
  EXPECT_EQ(FindDialogTemplate(""), nullptr);
}

TEST(DialogTemplates, CaptionsAsTheProgramShowsThem) {
  const std::map<std::string_view, std::string_view> captions = {
      {"ABOUT", "Galvotrace"},
      {"PARAMETERS", "Measurement parameters"},
      {"CURRENT", "Current"},
      {"PERIOD_MS", "Measurement period"},
      {"DESCRIPTION_0", "Measurement description"},
      {"METHOD_INSERT", "Insert method"},
      {"METHOD_DELETE", "Delete method"},
      {"TIME_AXIS", "Time axis"},
      {"POTENTIAL_AXIS", "Potential axis"},
      {"GRAPH_SETUP", "Graph setup"},
      {"PAGE_SETUP", "Page setup"},
      {"CALIBR_POTENTIAL", "Galvanostat"},
      {"CALIBR_CURRENT", "Galvanostat"},
      {"ADC_INPUT", "ADC"},
      {"DEVICE_TEST_0", "Test of modules used"},
      {"CELL_CONSTANTS", "Cell constants"},
  };
  // Map keys are unique, so equal sizes mean a caption for as many different names as the list has
  // entries.
  ASSERT_EQ(captions.size(), std::size(kAllDialogs));
  for (const auto& [name, caption] : captions) {
    // Checks that the template stored under a name also carries that name itself.
    EXPECT_EQ(Dialog(name).name, name);
    EXPECT_EQ(Dialog(name).caption, caption) << name;
  }
}

// The controls each dialog's code reads and writes by id.
struct ExpectedControl {
  std::string_view dialog;
  int id;
  ControlKind kind;
  std::string_view text;  // checked when not empty
  int limit;              // edit fields: the length limit
};

// The limit is compared in every row, so the 0 of a button or label is a check too and not a gap.
// An empty text only means that the text is not compared. In both calibration dialogs Enter goes
// to "&Execute" (110), which makes their OK a plain push button.
constexpr ExpectedControl kControls[] = {
    {"ABOUT", 1, K::DefaultButton, "&OK", 0},
    {"METHOD_INSERT", 101, K::Edit, "", 20},
    {"METHOD_DELETE", 101, K::Edit, "", 20},
    {"PARAMETERS", 101, K::Edit, "", 20},
    {"PARAMETERS", 102, K::Edit, "", 20},
    {"PARAMETERS", 103, K::Edit, "", 20},
    {"PARAMETERS", 104, K::Edit, "", 20},
    {"PARAMETERS", 105, K::Edit, "", 20},
    {"PARAMETERS", 106, K::Edit, "", 20},
    {"PARAMETERS", 107, K::Edit, "", 20},
    {"PARAMETERS", 108, K::Static, "", 0},
    {"PARAMETERS", 109, K::Static, "", 0},
    {"PARAMETERS", 110, K::Static, "", 0},
    {"PARAMETERS", 111, K::Static, "", 0},
    {"CURRENT", 101, K::Edit, "", 20},
    {"PERIOD_MS", 101, K::Edit, "", 20},
    {"DESCRIPTION_0", 101, K::Edit, "", 63},
    {"DESCRIPTION_0", 102, K::Edit, "", 63},
    {"DESCRIPTION_0", 103, K::Edit, "", 63},
    {"DESCRIPTION_0", 104, K::Edit, "", 63},
    {"DESCRIPTION_0", 105, K::Edit, "", 63},
    {"DESCRIPTION_0", 106, K::Edit, "", 63},
    {"DESCRIPTION_0", 107, K::Edit, "", 63},
    {"DESCRIPTION_0", 108, K::Edit, "", 63},
    {"DESCRIPTION_0", 109, K::Edit, "", 63},
    {"DESCRIPTION_0", 110, K::Edit, "", 63},
    {"TIME_AXIS", 101, K::Edit, "", 20},
    {"TIME_AXIS", 102, K::Edit, "", 20},
    {"POTENTIAL_AXIS", 101, K::Edit, "", 20},
    {"POTENTIAL_AXIS", 102, K::Edit, "", 20},
    {"GRAPH_SETUP", 101, K::Edit, "", 20},
    {"GRAPH_SETUP", 102, K::GroupBox, "Mark type", 0},
    {"GRAPH_SETUP", 103, K::RadioButton, "none", 0},
    {"GRAPH_SETUP", 104, K::RadioButton, "dots", 0},
    {"GRAPH_SETUP", 105, K::RadioButton, "dash line", 0},
    {"GRAPH_SETUP", 106, K::RadioButton, "solid line", 0},
    {"GRAPH_SETUP", 107, K::PushButton, "&Line", 0},
    {"GRAPH_SETUP", 108, K::PushButton, "&Mark", 0},
    {"GRAPH_SETUP", 109, K::PushButton, "&Background", 0},
    {"GRAPH_SETUP", 110, K::GroupBox, "Colors", 0},
    {"PAGE_SETUP", 101, K::Edit, "", 20},
    {"PAGE_SETUP", 102, K::Edit, "", 20},
    {"PAGE_SETUP", 103, K::Edit, "", 20},
    {"PAGE_SETUP", 104, K::Edit, "", 20},
    {"PAGE_SETUP", 105, K::PushButton, "&Select font", 0},
    {"PAGE_SETUP", 106, K::PushButton, "&Line color", 0},
    {"CALIBR_POTENTIAL", 101, K::RadioButton, "Zero", 0},
    {"CALIBR_POTENTIAL", 102, K::RadioButton, "Range", 0},
    {"CALIBR_POTENTIAL", 103, K::Edit, "", 20},
    {"CALIBR_POTENTIAL", 104, K::DropDownList, "", 0},
    {"CALIBR_POTENTIAL", 105, K::Static, "", 0},
    {"CALIBR_POTENTIAL", 106, K::StaticCentre, "Potential calibration", 0},
    {"CALIBR_POTENTIAL", 107, K::Edit, "", 19},
    {"CALIBR_POTENTIAL", 108, K::Edit, "", 19},
    {"CALIBR_POTENTIAL", 110, K::DefaultButton, "&Execute", 0},
    {"CALIBR_POTENTIAL", 111, K::PushButton, "&Help", 0},
    {"CALIBR_POTENTIAL", 1, K::PushButton, "&OK", 0},
    {"CALIBR_POTENTIAL", 2, K::PushButton, "&Cancel", 0},
    {"CALIBR_CURRENT", 101, K::RadioButton, "Only zeroing", 0},
    {"CALIBR_CURRENT", 102, K::RadioButton, "Full calibration", 0},
    {"CALIBR_CURRENT", 103, K::Edit, "", 19},
    {"CALIBR_CURRENT", 104, K::DropDownList, "", 0},
    {"CALIBR_CURRENT", 105, K::StaticCentre, "Current calibration", 0},
    {"CALIBR_CURRENT", 106, K::Edit, "", 19},
    {"CALIBR_CURRENT", 107, K::Edit, "", 19},
    {"CALIBR_CURRENT", 110, K::DefaultButton, "&Execute", 0},
    {"CALIBR_CURRENT", 111, K::PushButton, "&Help", 0},
    {"CALIBR_CURRENT", 1, K::PushButton, "&OK", 0},
    {"CALIBR_CURRENT", 2, K::PushButton, "&Cancel", 0},
    {"ADC_INPUT", 101, K::DropDownList, "", 0},
    {"DEVICE_TEST_0", 101, K::Static, "", 0},
    {"DEVICE_TEST_0", 102, K::Static, "", 0},
    {"DEVICE_TEST_0", 103, K::Static, "", 0},
    {"DEVICE_TEST_0", 104, K::Static, "", 0},
    {"DEVICE_TEST_0", 105, K::Static, "", 0},
    {"DEVICE_TEST_0", 106, K::Static, "", 0},
    {"DEVICE_TEST_0", 107, K::Static, "", 0},
    {"DEVICE_TEST_0", 108, K::Static, "", 0},
    {"DEVICE_TEST_0", 1, K::DefaultButton, "&OK", 0},
};

TEST(DialogTemplates, ControlsTheDialogsAddressByIdWithKindTextAndLimit) {
  for (const ExpectedControl& want : kControls) {
    // Adds the dialog and id to each failure below, which would otherwise not tell the row of the
    // table.
    SCOPED_TRACE(std::string(want.dialog) + " control " + std::to_string(want.id));
    const TControlTemplate* control = Control(Dialog(want.dialog), want.id);
    // Ends the whole test at the first missing control, since the lines after it read through the
    // pointer.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, want.kind);
    if (!want.text.empty()) {
      EXPECT_EQ(control->text, want.text);
    }
    EXPECT_EQ(control->limit, want.limit);
  }
}

// Labels and fixed texts the user reads.
struct ExpectedText {
  std::string_view dialog;
  std::string_view text;
};

// A row is met by any control of the dialog with that text, whatever its kind or id. Icons are
// listed as well, because an icon control keeps the name of its icon in the text field.
constexpr ExpectedText kTexts[] = {
    {"ABOUT", "Measurement system and program"},
    {"ABOUT", "\"Galvotrace\""},
    {"ABOUT", "v. 2.1"},
    {"ABOUT", "ICON_1"},
    {"ABOUT", "ICON_2"},
    {"METHOD_INSERT", "Name of the method:"},
    {"METHOD_DELETE", "Number of the"},
    {"METHOD_DELETE", "method deleted"},
    {"PARAMETERS", "Time min:"},
    {"PARAMETERS", "Time max:"},
    {"PARAMETERS", "Potential min:"},
    {"PARAMETERS", "Potential max:"},
    {"PARAMETERS", "Current:"},
    {"PARAMETERS", "Period [ms]:"},
    {"PARAMETERS", "Electrodes:"},
    {"PARAMETERS", "ADC input:"},
    {"PARAMETERS", "ADC range:"},
    {"PARAMETERS", "DAC range:"},
    {"PARAMETERS", "VORN range:"},
    {"PARAMETERS", "Axes"},
    {"PARAMETERS", "Measurement"},
    {"PARAMETERS", "Hardware info"},
    {"CURRENT", "Electrode current"},
    {"CURRENT", "[pA,nA,uA,mA,A]"},
    {"PERIOD_MS", "Period [ms]:"},
    {"DESCRIPTION_0", "Date:"},
    {"DESCRIPTION_0", "Time:"},
    {"DESCRIPTION_0", "Name:"},
    {"DESCRIPTION_0", "Operator:"},
    {"TIME_AXIS", "Time"},
    {"TIME_AXIS", "[ms,s,min,h]"},
    {"TIME_AXIS", "min"},
    {"TIME_AXIS", "max"},
    {"POTENTIAL_AXIS", "Potential"},
    {"POTENTIAL_AXIS", "[uV,mV,V]"},
    {"POTENTIAL_AXIS", "min"},
    {"POTENTIAL_AXIS", "max"},
    {"GRAPH_SETUP", "Axis partition"},
    {"PAGE_SETUP", "Size of frame [cm]:"},
    {"PAGE_SETUP", "width"},
    {"PAGE_SETUP", "height"},
    {"PAGE_SETUP", "Margins [cm]:"},
    {"PAGE_SETUP", "left"},
    {"PAGE_SETUP", "top"},
    {"CALIBR_POTENTIAL", "Zero"},
    {"CALIBR_POTENTIAL", "Cal"},
    {"CALIBR_POTENTIAL", "Real potential"},
    {"CALIBR_POTENTIAL", "[mV]"},
    {"CALIBR_POTENTIAL", "Potential range"},
    {"CALIBR_CURRENT", "Zero"},
    {"CALIBR_CURRENT", "Cal"},
    {"CALIBR_CURRENT", "Reference resistor"},
    {"CALIBR_CURRENT", "Current range"},
    {"ADC_INPUT", "Select input"},
    {"DEVICE_TEST_0", "ADC module:"},
    {"DEVICE_TEST_0", "DAC module:"},
    {"DEVICE_TEST_0", "VORN module:"},
    {"DEVICE_TEST_0", "Timer module:"},
};

TEST(DialogTemplates, LabelsAndFixedTexts) {
  // Expectations rather than assertions, so one run lists all the missing texts.
  for (const ExpectedText& want : kTexts)
    EXPECT_TRUE(HasText(Dialog(want.dialog), want.text)) << want.dialog << ": " << want.text;
}

TEST(DialogTemplates, AboutBoxHasTwoFramesTwoIconsAndTwoCreditLines) {
  const TDialogTemplate& about = Dialog("ABOUT");
  int frames = 0, icons = 0, texts = 0;
  for (const auto& control : about.controls) {
    // Each comparison adds 0 or 1. Static texts of all three alignments are counted together, but
    // only those that are not empty.
    frames += control.kind == K::BlackFrame;
    icons += control.kind == K::Icon;
    texts += (control.kind == K::Static || control.kind == K::StaticCentre || control.kind == K::StaticRight) &&
             !control.text.empty();
  }
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(icons, 2);
  EXPECT_EQ(texts, 5);  // three product lines and two credit lines
  for (const auto& control : about.controls) {
    if (control.kind == K::Icon) {
      // The text of an icon control is the key for FindIcon, so a renamed icon shows up here.
      EXPECT_NE(FindIcon(control.text), nullptr) << control.text;
    }
  }
}

// OK and Cancel as the window library expects them: 1 ends with OK, 2 with
// Cancel; exactly one default button answers Enter.
TEST(DialogTemplates, OkCancelAndOneDefaultButton) {
  for (std::string_view name : kAllDialogs) {
    SCOPED_TRACE(std::string(name));
    const TDialogTemplate& dialog = Dialog(name);
    // These two dialogs give Enter to their "&Execute" button, so OK must not be a default button
    // as well.
    const bool calibration = name == "CALIBR_POTENTIAL" || name == "CALIBR_CURRENT";
    // Dialogs that only inform have nothing to cancel, and a control with id 2 in them counts as
    // an error.
    const bool okOnly = name == "ABOUT" || name == "DEVICE_TEST_0";
    const TControlTemplate* ok = Control(dialog, 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text, "&OK");
    EXPECT_EQ(ok->kind, calibration ? K::PushButton : K::DefaultButton);
    const TControlTemplate* cancel = Control(dialog, 2);
    if (okOnly) {
      EXPECT_EQ(cancel, nullptr);
    } else {
      ASSERT_NE(cancel, nullptr);
      EXPECT_EQ(cancel->kind, K::PushButton);
      EXPECT_EQ(cancel->text, "&Cancel");
    }
    int defaults = 0;
    // Counts over all controls, not just OK, so a calibration dialog passes through its button 110
    // and a second default button anywhere fails.
    for (const auto& control : dialog.controls) defaults += control.kind == K::DefaultButton;
    EXPECT_EQ(defaults, 1);
  }
}

// ---- Layout ----------------------------------------------------------------

struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
};

// A drop-down list's cy counts the opened list; closed, it is one edit line.
constexpr int kClosedListHeight = 12;

// Gives the space a control takes while its dialog is at rest. List 104 of CALIBR_POTENTIAL stands
// at y 106 with cy 52: opened it would end at 158, below the dialog's height of 127, but closed it
// ends at 106 + 12 = 118 and fits.
Box Closed(const TControlTemplate& c) {
  const int height = c.kind == K::DropDownList ? kClosedListHeight : c.cy;
  return {c.x, c.y, c.x + c.cx, c.y + height};
}
// Strict comparisons go with the exclusive edges: a box ending at 10 and one starting at 10 touch
// but do not intersect.
bool Intersect(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Shared edges are allowed, so a box contains itself, and two equal boxes contain each other.
bool Contains(const Box& outer, const Box& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
// Only these two kinds may have other controls inside them; NothingOverlaps treats every other
// kind as solid.
bool IsContainer(const TControlTemplate& c) { return c.kind == K::GroupBox || c.kind == K::BlackFrame; }
// Gives, for example, "105 '&Select font' at 83,16". The position is needed to find controls with
// id -1, which the id does not tell apart.
std::string Describe(const TControlTemplate& c) {
  return std::to_string(c.id) + " '" + std::string(c.text) + "' at " + std::to_string(c.x) + "," + std::to_string(c.y);
}

TEST(DialogTemplates, IdsAreUniqueExceptUnnamedControls) {
  for (std::string_view name : kAllDialogs) {
    std::map<int, int> count;
    // Unnamed controls share the id -1 and are left out. Any other id used twice would hide the
    // later control from Control, which stops at the first match.
    for (const auto& control : Dialog(name).controls)
      if (control.id != -1) ++count[control.id];
    for (const auto& [id, n] : count) EXPECT_EQ(n, 1) << name << " id " << id;
  }
}

TEST(DialogTemplates, ControlsLieInsideTheDialog) {
  for (std::string_view name : kAllDialogs) {
    const TDialogTemplate& dialog = Dialog(name);
    EXPECT_GT(dialog.cx, 0) << name;
    EXPECT_GT(dialog.cy, 0) << name;
    const Box client{0, 0, dialog.cx, dialog.cy};
    for (const auto& control : dialog.controls) {
      // Needed besides the containment check, which a control of zero width or height could pass.
      EXPECT_GT(control.cx, 0) << name << " " << Describe(control);
      EXPECT_GT(control.cy, 0) << name << " " << Describe(control);
      EXPECT_TRUE(Contains(client, Closed(control))) << name << " " << Describe(control);
    }
  }
}

// Fields, texts and buttons never overlap; a frame or group box holds a
// control wholly or not at all, and a group box's caption line stays clear.
TEST(DialogTemplates, NothingOverlaps) {
  for (std::string_view name : kAllDialogs) {
    const auto& controls = Dialog(name).controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      // Starting after i takes each pair once and never compares a control with itself.
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const auto& a = controls[i];
        const auto& b = controls[j];
        const Box boxA = Closed(a), boxB = Closed(b);
        if (!Intersect(boxA, boxB)) continue;
        // With no container in the pair, any shared area is an error, and the nesting checks below
        // do not apply.
        if (!IsContainer(a) && !IsContainer(b)) {
          ADD_FAILURE() << name << ": " << Describe(a) << " overlaps " << Describe(b);
          continue;
        }
        // Either one may be the container's content, because the order of the template does not
        // say which is outer. Overlapping without nesting means that a border runs through a
        // control.
        const bool nested = Contains(boxA, boxB) || Contains(boxB, boxA);
        EXPECT_TRUE(nested) << name << ": " << Describe(a) << " cuts " << Describe(b);
        const auto& outer = Contains(boxA, boxB) ? a : b;
        const auto& inner = Contains(boxA, boxB) ? b : a;
        // A black frame has no caption and needs no gap. For a group box at y 20, whatever lies in
        // it has to start at y 30 or lower.
        if (outer.kind == K::GroupBox) {
          EXPECT_GE(inner.y, outer.y + 10)
              << name << ": " << Describe(inner) << " on the caption of " << Describe(outer);
        }
      }
    }
  }
}

// Which controls each frame or group box is drawn around.
struct Surround {
  // Names a container by its kind and its place among that kind, not by id. Reordering the frames
  // or group boxes of a template therefore changes which row applies to which box, even if nothing
  // moves on the screen.
  std::string_view dialog;
  ControlKind kind;
  int ordinal;  // the n-th container of that kind in the template, from 0
  std::vector<int> members;
};

TEST(DialogTemplates, FramesAndGroupBoxesSurroundTheirControls) {
  const Surround surrounds[] = {
      {"PARAMETERS", K::GroupBox, 0, {101, 102, 103, 104}},
      {"PARAMETERS", K::GroupBox, 1, {105, 106, 107}},
      {"PARAMETERS", K::GroupBox, 2, {108, 109, 110, 111}},
      {"GRAPH_SETUP", K::GroupBox, 0, {107, 108, 109}},
      {"GRAPH_SETUP", K::GroupBox, 1, {103, 104, 105, 106}},
      {"PAGE_SETUP", K::BlackFrame, 0, {101, 102}},
      {"PAGE_SETUP", K::BlackFrame, 1, {103, 104}},
      {"CALIBR_POTENTIAL", K::BlackFrame, 0, {106}},
      {"CALIBR_POTENTIAL", K::BlackFrame, 1, {101, 102, 103}},
      {"CALIBR_CURRENT", K::BlackFrame, 0, {105}},
      {"CALIBR_CURRENT", K::BlackFrame, 1, {101, 102}},
      {"CALIBR_CURRENT", K::BlackFrame, 2, {103, 104}},
      {"DEVICE_TEST_0", K::BlackFrame, 0, {101, 102, 103, 104, 105, 106, 107, 108}},
  };
  for (const Surround& want : surrounds) {
    const TDialogTemplate& dialog = Dialog(want.dialog);
    const TControlTemplate* container = nullptr;
    int seen = 0;
    // The counter advances only on controls of the wanted kind, since the left side of the
    // condition is tested first. For ordinal 1 the first match sees 0 and is passed over, the
    // second sees 1 and is taken, and later ones see higher numbers and cannot replace it.
    for (const auto& control : dialog.controls)
      if (control.kind == want.kind && seen++ == want.ordinal) container = &control;
    ASSERT_NE(container, nullptr) << want.dialog << " container " << want.ordinal;
    for (int id : want.members) {
      const TControlTemplate* member = Control(dialog, id);
      ASSERT_NE(member, nullptr) << want.dialog << " " << id;
      // Closed sizes matter for list 104 of CALIBR_CURRENT: from y 109 it would reach 109 + 61 =
      // 170 when open, past the dialog's height of 129, but ends at 121 when closed.
      EXPECT_TRUE(Contains(Closed(*container), Closed(*member)))
          << want.dialog << ": " << id << " outside " << Describe(*container);
    }
  }
}

// The graph setup dialog draws its preview at fixed client pixels; with
// 1.5 px per horizontal and 1.625 px per vertical dialog unit the resource
// must leave that place free inside the "Colors" box.
TEST(DialogTemplates, GraphSetupLeavesThePreviewFree) {
  struct PixelBox {
    double left, top, right, bottom;
  };
  // Works in doubles so that no edge is rounded: a corner at 10,9 units becomes 15,14.625 pixels.
  const auto pixels = [](const TControlTemplate& c) {
    const Box b = Closed(c);
    return PixelBox{b.left * 1.5, b.top * 1.625, b.right * 1.5, b.bottom * 1.625};
  };
  // In dialog units this is about 90.7 to 156 across and 23.4 to 78.8 down, which helps when
  // placing a control near it.
  const PixelBox preview{136, 38, 234, 128};  // covers 136..233 x 38..127
  const TDialogTemplate& dialog = Dialog("GRAPH_SETUP");
  for (const auto& control : dialog.controls) {
    const PixelBox p = pixels(control);
    // The "Colors" box has to surround the preview, so it gets its own checks and skips the
    // overlap test that it would be bound to fail.
    if (control.id == 110) {
      EXPECT_LT(p.left, preview.left);
      EXPECT_GT(p.right, preview.right);
      // The caption takes 8 units, or 13 pixels, so the box may start no lower than pixel 25,
      // which is unit 15 when counted in whole units.
      EXPECT_LE(p.top + 8 * 1.625, preview.top) << "preview on the box's caption";
      EXPECT_GT(p.bottom, preview.bottom);
      continue;
    }
    // The same half-open test as Intersect, on pixels: a control whose right edge is exactly 136
    // still passes.
    const bool overlaps =
        p.left < preview.right && preview.left < p.right && p.top < preview.bottom && preview.top < p.bottom;
    EXPECT_FALSE(overlaps) << Describe(control);
  }
}

// The calibration and page setup dialogs keep their long-standing layout,
// unit for unit (a sample of the placed controls and the dialog sizes).
TEST(DialogTemplates, FixedLayoutsKeepTheirPositions) {
  struct Place {
    std::string_view dialog;
    int id, x, y, cx, cy;
  };
  // The numbers are the raw template values in dialog units. For the two lists with id 104 the
  // last one is therefore the opened height, 52 and 61, not the closed height used by the overlap
  // tests.
  constexpr Place kPlaces[] = {
      {"PAGE_SETUP", 101, 39, 19, 24, 12},      {"PAGE_SETUP", 104, 39, 80, 24, 12},
      {"PAGE_SETUP", 105, 83, 16, 47, 14},      {"PAGE_SETUP", 2, 83, 81, 47, 14},
      {"CALIBR_POTENTIAL", 106, 15, 7, 115, 9}, {"CALIBR_POTENTIAL", 104, 22, 106, 45, 52},
      {"CALIBR_POTENTIAL", 1, 96, 107, 43, 14}, {"CALIBR_CURRENT", 105, 9, 7, 109, 8},
      {"CALIBR_CURRENT", 104, 13, 109, 46, 61}, {"CALIBR_CURRENT", 1, 84, 111, 37, 14},
  };
  for (const Place& want : kPlaces) {
    const TControlTemplate* c = Control(Dialog(want.dialog), want.id);
    ASSERT_NE(c, nullptr) << want.dialog << " " << want.id;
    // Comparing arrays checks position and size in one step, so a failure shows all four numbers
    // together.
    EXPECT_EQ((std::array{c->x, c->y, c->cx, c->cy}), (std::array{want.x, want.y, want.cx, want.cy}))
        << want.dialog << " " << want.id;
  }
  // The dialog sizes belong to the placements above: Cancel of PAGE_SETUP ends at 130,95 inside
  // 137 x 101, and OK of CALIBR_CURRENT at 121,125 inside 128 x 129. Shrinking a dialog means
  // moving its buttons too.
  EXPECT_EQ((std::array{Dialog("PAGE_SETUP").cx, Dialog("PAGE_SETUP").cy}), (std::array{137, 101}));
  EXPECT_EQ((std::array{Dialog("CALIBR_POTENTIAL").cx, Dialog("CALIBR_POTENTIAL").cy}), (std::array{145, 127}));
  EXPECT_EQ((std::array{Dialog("CALIBR_CURRENT").cx, Dialog("CALIBR_CURRENT").cy}), (std::array{128, 129}));
}

}  // namespace
}  // namespace galvo
