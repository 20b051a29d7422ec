// platform/report/document.cpp — pages drawn onto cairo PDF and image surfaces.
#include "platform/report/document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <fstream>

#include "platform/report/internal/canvas.h"
#include "platform/report/internal/pdf_writer.h"
#include "platform/rtl/erros_do_sistema.h"
#include "platform/rtl/string_list.h"
#include "platform/report/elements.h"

namespace orvo::report {

struct Document::Page {
  double width = 0;
  double height = 0;
  int report_index = 0;
  int page_number = 0;
  std::vector<std::unique_ptr<Element>> items;
};

namespace {

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void check(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw EReportError(std::string(what) + ": " + cairo_status_to_string(status));
}

}  // namespace

Document::Document() = default;
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

const Document::Page& Document::At(int page) const {
  if (page < 0 || page >= PageCount()) throw EReportError("Página inexistente: " + std::to_string(page + 1));
  return *pages_[static_cast<size_t>(page)];
}

PageInfo Document::InfoOf(const Page& page) const {
  return PageInfo{page.page_number, page_counts_[static_cast<size_t>(page.report_index)]};
}

double Document::PageWidth(int page) const { return At(page).width; }
double Document::PageHeight(int page) const { return At(page).height; }

void Document::BeginPage(double width, double height, int report_index, int page_number) {
  auto page = std::make_unique<Page>();
  page->width = width;
  page->height = height;
  page->report_index = report_index;
  page->page_number = page_number;
  pages_.push_back(std::move(page));
}

void Document::AddToPage(std::unique_ptr<Element> item, bool behind) {
  auto& items = pages_.back()->items;
  items.insert(behind ? items.begin() : items.end(), std::move(item));
}

void Document::SetLastPageHeight(double height) { pages_.back()->height = height; }

void Document::SetPageCount(int report_index, int count) {
  if (page_counts_.size() <= static_cast<size_t>(report_index)) page_counts_.resize(static_cast<size_t>(report_index) + 1);
  page_counts_[static_cast<size_t>(report_index)] = count;
}

namespace {

void draw_page(cairo_t* cr, const std::vector<std::unique_ptr<Element>>& items, const PageInfo& info) {
  Canvas canvas(cr);
  for (const auto& item : items) item->Draw(canvas, info, 0, 0);
}

}  // namespace

std::string Document::ToPdf(const DocumentInfo& info) const {
  if (pages_.empty()) throw EReportError("Relatório sem páginas");
  try {
    pdf::Writer writer;
    for (const auto& page : pages_) {
      Canvas canvas(writer.BeginPage(page->width, page->height));
      for (const auto& item : page->items) item->Draw(canvas, InfoOf(*page), 0, 0);
    }
    return writer.Finish(info);
  } catch (const pdf::EFontNotEmbeddable&) {
    return ToPdfThroughCairo(info);
  }
}

std::string Document::ToPdfThroughCairo(const DocumentInfo& info) const {
  if (pages_.empty()) throw EReportError("Relatório sem páginas");
  std::string out;
  SurfacePtr surface(cairo_pdf_surface_create_for_stream(append_bytes, &out, UnitsToPoints(pages_[0]->width),
                                                         UnitsToPoints(pages_[0]->height)),
                     cairo_surface_destroy);
  const std::pair<cairo_pdf_metadata_t, const std::string*> metadata[] = {
      {CAIRO_PDF_METADATA_TITLE, &info.Title},       {CAIRO_PDF_METADATA_KEYWORDS, &info.Keywords},
      {CAIRO_PDF_METADATA_CREATOR, &info.Creator},   {CAIRO_PDF_METADATA_AUTHOR, &info.Author},
      {CAIRO_PDF_METADATA_SUBJECT, &info.Subject},
  };
  for (const auto& [key, value] : metadata)
    if (!value->empty()) cairo_pdf_surface_set_metadata(surface.get(), key, value->c_str());
  {
    ContextPtr cr(cairo_create(surface.get()), cairo_destroy);
    for (const auto& page : pages_) {
      cairo_pdf_surface_set_size(surface.get(), UnitsToPoints(page->width), UnitsToPoints(page->height));
      cairo_save(cr.get());
      cairo_scale(cr.get(), UnitsToPoints(1), UnitsToPoints(1));
      draw_page(cr.get(), page->items, InfoOf(*page));
      cairo_restore(cr.get());
      cairo_show_page(cr.get());
    }
    check(cairo_status(cr.get()), "Erro ao gerar PDF");
  }
  cairo_surface_finish(surface.get());
  check(cairo_surface_status(surface.get()), "Erro ao gerar PDF");
  return out;
}

void Document::SavePdf(const std::filesystem::path& file, const DocumentInfo& info) const {
  const std::string pdf = ToPdf(info);
  // Saved as every file of a command is: whole under a name of this process's own, then renamed;
  // a new PDF reaches the disk with the command's flushes, before its answer names it, and one
  // that replaces another reaches it before it takes the old one's name. A symbolic link under the
  // PDF's name is replaced, never written through: the PDF folder may be shared with other users.
  if (const int error = rtl::TrySaveFileBytesAtomically(file.string(), pdf, false); error != 0)
    throw EReportError("Erro ao gravar o PDF " + file.string() + " (" + rtl::DescricaoErroDoSistema(error) + ")");
}

std::vector<TextRun> Document::TextRuns(int page_index) const {
  const Page& page = At(page_index);
  const PageInfo info = InfoOf(page);
  const Rect whole{0, 0, page.width, page.height};
  std::vector<TextRun> runs;
  for (const auto& item : page.items) item->ListText(info, 0, 0, whole, runs);
  return runs;
}

std::string Document::PageToPng(int page_index, double dpi) const {
  const Page& page = At(page_index);
  const double scale = dpi / kUnitsPerInch;
  const int w = static_cast<int>(std::ceil(page.width * scale));
  const int h = static_cast<int>(std::ceil(page.height * scale));
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(w, 1), std::max(h, 1)),
                     cairo_surface_destroy);
  {
    ContextPtr cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), scale, scale);
    draw_page(cr.get(), page.items, InfoOf(page));
    check(cairo_status(cr.get()), "Erro ao gerar a imagem da página");
  }
  std::string out;
  check(cairo_surface_write_to_png_stream(surface.get(), append_bytes, &out), "Erro ao gerar a imagem da página");
  return out;
}

}  // namespace orvo::report
