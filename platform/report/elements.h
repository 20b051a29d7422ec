// platform/report/elements.h — what a band shows: labels, memos, images, shapes, panels, page
// numbers and bar codes.
//
// Every element is placed in units relative to its band or panel. Handlers may change any field
// while the report is laid out; what a band shows is copied at the moment it prints, so a later
// change affects only later bands.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/barcode/barcode.h"
#include "platform/report/graphics.h"

namespace orvo::report {

class Bitmap;
class Canvas;
class Container;

// Numbering of the page being drawn, within its own report of a chained job.
struct PageInfo {
  int PageNumber = 0;
  int PageCount = 0;
};

// A rectangle in units from the page's top-left corner.
struct Rect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;

  // The part of this rectangle inside `other` (empty, Right <= Left, when they do not meet).
  Rect Intersect(const Rect& other) const;
};

// One text as a page shows it: what a label, memo or page number prints, where its ink lies,
// and the box it has to stay in (its own box, cut by the panels and bands around it). Ink
// outside the box is cut off or runs over its neighbours.
struct TextRun {
  std::string Element;  // the element's name
  std::string Text;
  report::Rect Ink;
  report::Rect Box;
  int Angle = 0;

  // Whether the ink lies within the box, allowing `tolerance` units on each side.
  bool Inside(double tolerance) const;
};

// Lines drawn on the chosen sides of an element or band.
struct BorderSet {
  bool Left = false;
  bool Top = false;
  bool Right = false;
  bool Bottom = false;
  double Width = 1;
  TColor Color = clBlack;

  void SetAll(bool on) { Left = Top = Right = Bottom = on; }
  bool Any() const { return Left || Top || Right || Bottom; }
};

class Element {
 public:
  virtual ~Element();
  Element& operator=(const Element&) = delete;

  std::string Name;
  int Tag = 0;
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  bool Visible = true;
  TColor Color = clNone;  // background (shapes: the fill)
  BorderSet Borders;

  double Right() const { return Left + Width; }
  double Bottom() const { return Top + Height; }
  Container* Parent() const { return parent_; }
  // Drawing order among the siblings: last drawn is in front.
  void BringToFront();
  void SendToBack();

  // Sizes the element to its contents when it sizes itself (called before its band prints).
  virtual void AdjustSize() {}
  virtual std::unique_ptr<Element> Clone() const = 0;
  // Draws the element; (x, y) is its parent's top-left corner on the page.
  virtual void Draw(Canvas& canvas, const PageInfo& page, double x, double y) const = 0;
  // Adds the texts the element shows, as Draw places them; `clip` is where the panels around
  // it let anything show.
  virtual void ListText(const PageInfo& page, double x, double y, const Rect& clip, std::vector<TextRun>& runs) const;

 protected:
  Element() = default;
  Element(const Element& other);
  void DrawBackground(Canvas& canvas, double x, double y) const;
  void DrawBorders(Canvas& canvas, double x, double y) const;

 private:
  friend class Container;
  // The elements held inside this one (a panel's), for Find.
  virtual const Container* Nested() const { return nullptr; }
  Container* parent_ = nullptr;
};

// Holds elements in drawing order (bands and panels).
class Container {
 public:
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  template <class T>
  T& Add(std::string name = {}) {
    auto element = std::make_unique<T>();
    element->Name = std::move(name);
    T& ref = *element;
    Insert(std::move(element));
    return ref;
  }
  Element& Insert(std::unique_ptr<Element> element);
  const std::vector<std::unique_ptr<Element>>& Controls() const { return controls_; }
  // The element of that name, here or inside a panel here; nullptr when there is none.
  Element* Find(std::string_view name) const;
  void BringToFront(Element& element);
  void SendToBack(Element& element);
  // Sizes the visible elements to their contents; returns the lowest bottom among them.
  double AdjustContents();

 protected:
  Container() = default;
  ~Container();
  void CopyControlsFrom(const Container& other);
  void DrawControls(Canvas& canvas, const PageInfo& page, double x, double y) const;

 private:
  std::vector<std::unique_ptr<Element>> controls_;
};

// One line of text.
class Label : public Element {
 public:
  std::string Caption;
  report::Font Font;
  report::Alignment Alignment = report::Alignment::Left;
  VerticalAlignment Layout = VerticalAlignment::Top;
  bool AutoSize = false;  // width and height follow the text (the aligned edge stays)
  bool Clipped = true;    // text beyond the box is cut off
  int Angle = 0;          // 0, or 90 / 270 for text running up / down

  void AdjustSize() override;
  std::unique_ptr<Element> Clone() const override;
  void Draw(Canvas& canvas, const PageInfo& page, double x, double y) const override;
  void ListText(const PageInfo& page, double x, double y, const Rect& clip, std::vector<TextRun>& runs) const override;

 protected:
  virtual std::string DisplayText(const PageInfo& page) const;
};

// The page number, the page count of the current document, or both ("2/3"), after `Caption`.
class SystemInfo : public Label {
 public:
  enum class Kind { PageNumber, PageCount, PageOfPages };
  Kind Info = Kind::PageNumber;

  void AdjustSize() override {}  // the count is known only when the document is complete
  std::unique_ptr<Element> Clone() const override;

 protected:
  std::string DisplayText(const PageInfo& page) const override;
};

// Text wrapped at word boundaries into the element's width.
class Memo : public Element {
 public:
  std::string Lines;  // lines separated by line feeds
  report::Font Font;
  report::Alignment Alignment = report::Alignment::Left;
  bool WordWrap = true;
  bool AutoSize = false;        // height follows the wrapped text
  bool IntegralHeight = false;  // only lines that fit whole are shown

  void AddLine(std::string_view line);
  void Clear() { Lines.clear(); }
  void AdjustSize() override;
  std::unique_ptr<Element> Clone() const override;
  void Draw(Canvas& canvas, const PageInfo& page, double x, double y) const override;
  void ListText(const PageInfo& page, double x, double y, const Rect& clip, std::vector<TextRun>& runs) const override;
};

class Image : public Element {
 public:
  std::shared_ptr<const Bitmap> Picture;
  bool Stretch = false;   // fills the box, proportions lost
  bool Scaled = false;    // fills the box as far as its proportions allow
  bool Center = false;    // centred in the box
  bool AutoSize = false;  // the box takes the picture's size

  // Raise EInvalidGraphic when the data is no readable picture; the picture is then empty.
  void LoadFromFile(const std::filesystem::path& file);
  void LoadFromBytes(std::string_view bytes);
  void Clear() { Picture.reset(); }

  void AdjustSize() override;
  std::unique_ptr<Element> Clone() const override;
  void Draw(Canvas& canvas, const PageInfo& page, double x, double y) const override;
};

// Frames, lines and filled strips (a rectangle with a colour and a clear pen).
class Shape : public Element {
 public:
  enum class Kind { Rectangle, HorizontalLine, VerticalLine };
  Kind ShapeKind = Kind::Rectangle;
  double PenWidth = 1;
  TColor PenColor = clBlack;
  report::PenStyle PenStyle = report::PenStyle::Solid;

  std::unique_ptr<Element> Clone() const override;
  void Draw(Canvas& canvas, const PageInfo& page, double x, double y) const override;
};

// A box of elements placed relative to it; hiding the panel hides them all. Children are cut
// off at the panel's edges.
class Panel final : public Element, public Container {
 public:
  Panel() = default;
  Panel(const Panel& other);  // copies the visible children
  bool AutoExpand = false;  // the height grows to the lowest visible child

  void AdjustSize() override;
  std::unique_ptr<Element> Clone() const override;
  void Draw(Canvas& canvas, const PageInfo& page, double x, double y) const override;
  void ListText(const PageInfo& page, double x, double y, const Rect& clip, std::vector<TextRun>& runs) const override;

 private:
  const Container* Nested() const override { return this; }
};

// A bar code or 2D code of `Caption`. Linear codes fill the height (less the text line when
// `ShowText`); their modules are `ModuleWidth` units wide, or fill the width when it is 0. 2D
// codes take the largest square modules that fit and are centred.
class Barcode : public Element {
 public:
  barcode::Symbology Symbology = barcode::Symbology::Code128;
  std::string Caption;
  bool ShowText = false;
  report::Font Font;
  double ModuleWidth = 0;
  report::Alignment Alignment = report::Alignment::Left;

  // Encodes the caption (raises barcode::EBarcodeError when the symbology cannot carry it).
  void AdjustSize() override;
  std::unique_ptr<Element> Clone() const override;
  void Draw(Canvas& canvas, const PageInfo& page, double x, double y) const override;

 private:
  const barcode::Symbol& Encoded() const;
  struct Cache {
    barcode::Symbology symbology;
    std::string caption;
    std::shared_ptr<const barcode::Symbol> symbol;
  };
  mutable Cache cache_{};
};

}  // namespace orvo::report
