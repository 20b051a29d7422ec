// monitor/cte/dacte_monitor.cpp — the DACTE printer of the monitor's CT-e component: one page a
// document, handed to the preview folder, the printer queue or a PDF file.
#include "monitor/cte/dacte_monitor.h"

#include <filesystem>
#include <string>
#include <vector>

#include "cte/conhecimentos.h"
#include "cte/messages/cte_env_evento.h"
#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "foundation/base.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"

namespace orvo::monitor {

namespace {

namespace fs = std::filesystem;
using orvo::cte::TCTe;

std::string SoDigitos(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

orvo::report::DocumentInfo Info(const std::string& titulo) {
  orvo::report::DocumentInfo info;
  info.Title = titulo;
  return info;
}

// One page, a line for each text.
orvo::report::Document Pagina(const std::vector<std::string>& linhas) {
  orvo::report::Report relatorio;
  for (const std::string& linha : linhas) {
    auto& rotulo = relatorio.AddBand(orvo::report::BandType::Detail, "", 6).Add<orvo::report::Label>();
    rotulo.Width = 190;
    rotulo.Height = 6;
    rotulo.Caption = linha;
  }
  return relatorio.Prepare();
}

std::vector<std::string> LinhasDoCTe(const TCTe& cte) {
  const auto& br = orvo::rtl::BrazilianFormatSettings();
  return {"DACTE - Documento Auxiliar do Conhecimento de Transporte Eletrônico",
          "Chave de acesso: " + SoDigitos(cte.infCTe.Id),
          "Número: " + std::to_string(cte.ide.nCT) + "  Série: " + std::to_string(cte.ide.serie),
          "Emissão: " + orvo::rtl::DateTimeToStr(cte.ide.dhEmi, br),
          "Emitente: " + cte.emit.xNome + " - CNPJ " + cte.emit.CNPJ,
          "Remetente: " + cte.rem.xNome,
          "Destinatário: " + cte.dest.xNome,
          "Valor da prestação: " + orvo::rtl::FormatFloat(",0.00", cte.vPrest.vTPrest.ToDouble(), br),
          "Protocolo: " + cte.procCTe.nProt};
}

class TDACTeMonitor : public orvo::cte::TOrvoCTeDACTEClass {
 public:
  void ImprimirDACTe(const TCTe* ACTe) override {
    for (const TCTe* cte : Documentos(ACTe)) Entregar(Pagina(LinhasDoCTe(*cte)), "DACTE " + SoDigitos(cte->infCTe.Id));
  }
  void ImprimirDACTePDF(const TCTe* ACTe) override {
    std::string arquivos;
    for (const TCTe* cte : Documentos(ACTe)) {
      const fs::path arquivo = fs::path(PathPDF()) / (SoDigitos(cte->infCTe.Id) + "-cte.pdf");
      GravarPDF(Pagina(LinhasDoCTe(*cte)), arquivo, "DACTE");
      arquivos += (arquivos.empty() ? "" : "\n") + arquivo.string();
    }
    ArquivoPDF = arquivos;
    SetArquivoPDF(arquivos);
  }
  void ImprimirDACTePDF(std::string& AStream, const TCTe* ACTe) override {
    AStream.clear();
    for (const TCTe* cte : Documentos(ACTe)) AStream += Pagina(LinhasDoCTe(*cte)).ToPdf(Info("DACTE"));
  }
  void ImprimirEVENTO(const TCTe* ACTe) override {
    for (const auto& linhas : Eventos(ACTe)) Entregar(Pagina(linhas.second), "Evento " + linhas.first);
  }
  void ImprimirEVENTOPDF(const TCTe* ACTe) override {
    std::string arquivos;
    for (const auto& linhas : Eventos(ACTe)) {
      const fs::path arquivo = fs::path(PathPDF()) / (linhas.first + "-procEventoCTe.pdf");
      GravarPDF(Pagina(linhas.second), arquivo, "Evento");
      arquivos += (arquivos.empty() ? "" : "\n") + arquivo.string();
    }
    ArquivoPDF = arquivos;
    SetArquivoPDF(arquivos);
  }
  void ImprimirEVENTOPDF(std::string& AStream, const TCTe* ACTe) override {
    AStream.clear();
    for (const auto& linhas : Eventos(ACTe)) AStream += Pagina(linhas.second).ToPdf(Info("Evento"));
  }

 private:
  orvo::cte::TOrvoCTe& Componente() const {
    if (OrvoCTE() == nullptr) throw orvo::foundation::EOrvoException("Componente CTe não associado.");
    return *OrvoCTE();
  }
  std::vector<const TCTe*> Documentos(const TCTe* ACTe) const {
    if (ACTe != nullptr) return {ACTe};
    std::vector<const TCTe*> r;
    const auto& lista = Componente().Conhecimentos();
    for (int i = 0; i < lista.Count(); ++i) r.push_back(&lista.Items(i)->CTe());
    return r;
  }
  // Each event of the component's event message: the digits of its Id and its lines.
  std::vector<std::pair<std::string, std::vector<std::string>>> Eventos(const TCTe* ACTe) const {
    std::vector<std::pair<std::string, std::vector<std::string>>> r;
    const auto& eventos = Componente().EventoCTe().Evento;
    for (int i = 0; i < eventos.Count(); ++i) {
      const auto& e = eventos.Items(i)->InfEvento;
      const auto& ret = eventos.Items(i)->RetInfEvento;
      std::vector<std::string> linhas = {
          "Evento do CT-e: " + e.DescEvento() + " (" + e.TipoEvento() + ")",
          "Chave do CT-e: " + e.chCTe,
          "Sequência: " + std::to_string(e.nSeqEvento),
          "Protocolo do evento: " + ret.nProt,
          "Justificativa: " + e.detEvento.xJust};
      if (ACTe != nullptr) linhas.push_back("CT-e número " + std::to_string(ACTe->ide.nCT));
      r.emplace_back(SoDigitos(e.Id), std::move(linhas));
    }
    return r;
  }
  void Entregar(const orvo::report::Document& documento, const std::string& titulo) {
    const orvo::report::DocumentInfo info = Info(titulo);
    if (MostraPreview) {
      orvo::report::SavePreview(documento, info, titulo);
      return;
    }
    if (!Impressora.empty()) orvo::report::SelectPrinter(Impressora);
    orvo::report::SetPrinterCopies(NumCopias());
    orvo::report::PrintOnCurrentPrinter(documento, info);
  }
  static void GravarPDF(const orvo::report::Document& documento, const fs::path& arquivo, const std::string& titulo) {
    fs::create_directories(arquivo.parent_path());
    documento.SavePdf(arquivo, Info(titulo));
  }
};

}  // namespace

std::unique_ptr<orvo::cte::TOrvoCTeDACTEClass> CriarDACTe() { return std::make_unique<TDACTeMonitor>(); }

}  // namespace orvo::monitor
