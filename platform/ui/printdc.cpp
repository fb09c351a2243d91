// The printer device context: pages drawn through cairo into a PDF surface.
#include "platform/ui/printdc.h"

#include <cairo-pdf.h>

#include <unistd.h>

#include <cstdlib>
#include <map>

#include "platform/ui/detail/gdi.h"

namespace {

// inDoc and inPage enforce the StartDoc, StartPage, EndPage, EndDoc order; pages counts completed
// EndPage calls.
struct PrintJob {
  bool inDoc = false, inPage = false;
  int pages = 0;
  // A job for a printer: its temporary PDF file, printed at EndDoc.
  std::string spoolFile, printer;
  int copies = 1;
};

// Not owned here; SetPrintSpooler only swaps the pointer.
ui::PrintSpooler* g_spooler = nullptr;

// Clearing the path makes a second call do nothing and makes EndDoc treat the job as not spooled.
void DropSpoolFile(PrintJob& job) {
  if (!job.spoolFile.empty()) unlink(job.spoolFile.c_str());
  job.spoolFile.clear();
}

// Allocated once and never freed, so it stays usable however late it is called.
std::map<HDC, PrintJob>& Jobs() {
  static auto* jobs = new std::map<HDC, PrintJob>;
  return *jobs;
}

// A job counts only while its DC also still exists; an entry left behind by a deleted DC gives
// null.
PrintJob* JobOf(HDC h) {
  auto it = Jobs().find(h);
  if (it == Jobs().end() || !ui::detail::Dc(h)) return nullptr;
  return &it->second;
}

}  // namespace

namespace ui {

HDC CreatePdfPrinterDC(const std::string& hostPath, int widthPx, int heightPx, int dpi,
                       std::vector<Primitive>* record) {
  if (widthPx <= 0 || heightPx <= 0 || dpi <= 0 || widthPx > 100000 || heightPx > 100000) return nullptr;
  // Points per device pixel: 2550x3300 pixels at 300 dpi make a 612x792-point PDF page.
  const double scale = 72.0 / dpi;
  cairo_surface_t* surface = cairo_pdf_surface_create(hostPath.c_str(), widthPx * scale, heightPx * scale);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_set_device_scale(surface, scale, scale);
  auto dc = std::make_unique<ui::detail::DC>();
  dc->cr = cairo_create(surface);
  // Drops this function's reference; the cairo context keeps the surface alive.
  cairo_surface_destroy(surface);  // the context keeps it
  dc->st.pen = GetStockObject(BLACK_PEN);
  dc->st.brush = GetStockObject(WHITE_BRUSH);
  dc->st.font = GetStockObject(SYSTEM_FONT);
  dc->bounds = RECT{0, 0, widthPx, heightPx};
  dc->record = record;
  dc->caps = {{HORZRES, widthPx},
              {VERTRES, heightPx},
              {LOGPIXELSX, dpi},
              {LOGPIXELSY, dpi},
              {PHYSICALWIDTH, widthPx},
              {PHYSICALHEIGHT, heightPx},
              {HORZSIZE, static_cast<int>(widthPx * 25.4 / dpi)},
              {VERTSIZE, static_cast<int>(heightPx * 25.4 / dpi)},
              {TECHNOLOGY, DT_RASPRINTER}};
  HDC h = ui::detail::NewDC(std::move(dc));
  // Registering an empty job is what lets StartDoc and the page calls accept this DC.
  Jobs()[h] = PrintJob{};
  return h;
}

PrintSpooler* SetPrintSpooler(PrintSpooler* spooler) {
  PrintSpooler* old = g_spooler;
  g_spooler = spooler;
  return old;
}

PrintSpooler* GetPrintSpooler() { return g_spooler; }

HDC CreateSpoolingPrinterDC(const std::string& printer, int copies, int widthPx, int heightPx, int dpi) {
  if (!g_spooler || printer.empty()) return nullptr;
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/quvo-print-XXXXXX.pdf";
  // mkstemps replaces the six X's and keeps the four-character ".pdf" suffix; the descriptor is
  // closed because cairo opens the file by path.
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) return nullptr;
  close(fd);
  HDC h = CreatePdfPrinterDC(path, widthPx, heightPx, dpi);
  if (!h) {
    unlink(path.c_str());
    return nullptr;
  }
  PrintJob& job = Jobs()[h];
  job.spoolFile = path;
  job.printer = printer;
  // Copy counts below 1 become 1.
  job.copies = copies < 1 ? 1 : copies;
  return h;
}

int PrintedPageCount(HDC hdc) {
  PrintJob* job = JobOf(hdc);
  return job ? job->pages : -1;
}

}  // namespace ui

// The DOCINFO is not read; a second StartDoc without EndDoc or AbortDoc fails.
int StartDoc(HDC hdc, const DOCINFO*) {
  PrintJob* job = JobOf(hdc);
  if (!job || job->inDoc) return SP_ERROR;
  job->inDoc = true;
  return 1;
}

int StartPage(HDC hdc) {
  PrintJob* job = JobOf(hdc);
  if (!job || !job->inDoc || job->inPage) return SP_ERROR;
  job->inPage = true;
  return 1;
}

// Each EndPage emits the current cairo page and counts it.
int EndPage(HDC hdc) {
  PrintJob* job = JobOf(hdc);
  if (!job || !job->inPage) return SP_ERROR;
  job->inPage = false;
  ui::detail::DC* d = ui::detail::Dc(hdc);
  cairo_show_page(d->cr);
  ++job->pages;
  return 1;
}

int EndDoc(HDC hdc) {
  PrintJob* job = JobOf(hdc);
  if (!job || !job->inDoc) return SP_ERROR;
  // An open page is ended first, so it is counted and emitted.
  if (job->inPage) EndPage(hdc);
  job->inDoc = false;
  // Finishing the surface writes out the PDF; a job with no spool file is done at this point.
  cairo_surface_finish(cairo_get_target(ui::detail::Dc(hdc)->cr));
  if (job->spoolFile.empty()) return 1;
  std::string why;
  const bool printed = g_spooler && g_spooler->Print(job->spoolFile, job->printer, job->copies, &why);
  // The spool file is deleted whether or not printing worked; the failure reason is not passed on.
  DropSpoolFile(*job);
  return printed ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  PrintJob* job = JobOf(hdc);
  if (!job) return SP_ERROR;
  // Both flags are reset, so StartDoc can begin a new document on the same DC.
  job->inDoc = job->inPage = false;
  DropSpoolFile(*job);
  return 1;
}
