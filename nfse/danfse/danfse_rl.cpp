// nfse/danfse/danfse_rl.cpp
#include "nfse/danfse/danfse_rl.h"

#include <utility>

#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/danfse/danfse_rl_issnet.h"
#include "nfse/danfse/danfse_rl_padrao_nacional.h"
#include "nfse/danfse/danfse_rl_retrato.h"
#include "nfse/danfse/danfse_rl_simpliss.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_provider.h"
#include "nfse/orvo_nfsex.h"
#include "reports/common/formulario_rl.h"

namespace orvo::nfse {

TfrlXDANFSeRL::TfrlXDANFSeRL() : FBandas(RLNFSe) { RLPDFFilter1.DocumentInfo.Creator = kCriadorPDFNFSe; }

TfrlXDANFSeRL::~TfrlXDANFSeRL() = default;

std::unique_ptr<TfrlXDANFSeRL> TfrlXDANFSeRL::Criar(TLayoutDANFSe ALayout) {
  switch (ALayout) {
    case TLayoutDANFSe::ldSimplISS:
      return std::make_unique<TfrlXDANFSeRLSimplISS>();
    case TLayoutDANFSe::ldISSnet:
      return std::make_unique<TfrlXDANFSeRLISSnet>();
    case TLayoutDANFSe::ldPadraoNacional:
      return std::make_unique<TfrlXDANFSeRLPadraoNacional>();
    case TLayoutDANFSe::ldRetrato:
      break;
  }
  return std::make_unique<TfrlXDANFSeRLRetrato>();
}

std::unique_ptr<TfrlXDANFSeRL> TfrlXDANFSeRL::CriarPara(TLayoutDANFSe ALayout, TOrvoNFSeXDANFSeRL& ADANFSe,
                                                        const TNFSe& ANFSe) {
  std::unique_ptr<TfrlXDANFSeRL> form = Criar(ALayout);
  form->fpNFSe = &ANFSe;
  form->fpDANFSe = &ADANFSe;
  form->QuebradeLinha(form->ConfigGeral().QuebradeLinha);
  if (const double fator = reports::FatorDeEscala(ADANFSe)) form->Escalar(fator);
  return form;
}

IOrvoNFSeXProvider* TfrlXDANFSeRL::Provedor() const {
  TOrvoNFSeX* componente = fpDANFSe ? fpDANFSe->OrvoNFSe() : nullptr;
  return componente ? componente->Provider().get() : nullptr;
}

const TConfigGeral& TfrlXDANFSeRL::ConfigGeral() const {
  if (IOrvoNFSeXProvider* provedor = Provedor()) return provedor->ConfigGeral();
  // What a provider sets by default for the fields the forms read.
  static const TConfigGeral padrao = [] {
    TConfigGeral c;
    c.QuebradeLinha = ";";
    c.ImprimirOptanteSN = true;
    return c;
  }();
  return padrao;
}

std::string TfrlXDANFSeRL::ComQuebras(const std::string& ATexto) const {
  if (FQuebradeLinha.empty()) return ATexto;
  return foundation::SubstituirTextoRapido(ATexto, FQuebradeLinha, "\n");
}

void TfrlXDANFSeRL::IniciarRelatorio(double AMargemDireita) {
  RLNFSe.Name = "RLNFSe";
  RLNFSe.Title = "DANFSe";
  reports::PapelA4(RLNFSe.PageSetup, 6);
  RLNFSe.PageSetup.TopMargin = RLNFSe.PageSetup.BottomMargin = 8;
  RLNFSe.PageSetup.RightMargin = AMargemDireita;
}

void TfrlXDANFSeRL::PercorrerItens(report::SubDetail& ASubDetalhe, int& AItem) {
  RLNFSe.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
  ASubDetalhe.OnDataRecord = [this, &AItem](int RecNo, bool& Eof, report::RecordAction&) {
    Eof = RecNo > fpNFSe->Servico.ItemServico.Count();
    if (!Eof) AItem = RecNo - 1;
  };
}

report::DocumentInfo TfrlXDANFSeRL::AjustarInfoPDF(const TNFSe& ANFSe) {
  report::DocumentInfo info;
  info.Creator = kCriadorPDFNFSe;
  info.Title = "NFSe - " + ANFSe.Numero;
  info.Keywords = "Número:" + ANFSe.Numero + "; Data de emissão: " + foundation::DataParaTexto(ANFSe.DataEmissao) +
                  "; Tomador: " + ANFSe.Tomador.RazaoSocial +
                  "; CNPJ: " + ANFSe.Tomador.IdentificacaoTomador.CpfCnpj +
                  "; Valor total: " + foundation::FormatarNumeroBrasil(ANFSe.Servico.Valores.ValorServicos);
  return info;
}

void TfrlXDANFSeRL::Imprimir(TLayoutDANFSe ALayout, TOrvoNFSeXDANFSeRL& ADANFSe,
                             const std::vector<const TNFSe*>& ANotas) {
  if (ANotas.empty()) return;
  std::vector<std::unique_ptr<TfrlXDANFSeRL>> forms;
  std::vector<reports::TRLReport*> cadeia;
  for (const TNFSe* nota : ANotas) {
    forms.push_back(CriarPara(ALayout, ADANFSe, *nota));
    cadeia.push_back(&forms.back()->RLNFSe);
  }
  // One note: its own title; several: the first report's title.
  report::DocumentInfo info = forms.size() == 1 ? AjustarInfoPDF(*ANotas.front()) : report::DocumentInfo{};
  info.Creator = kCriadorPDFNFSe;
  reports::ImprimirRelatorios(cadeia, ADANFSe, std::move(info));
}

void TfrlXDANFSeRL::SalvarPDF(TLayoutDANFSe ALayout, TOrvoNFSeXDANFSeRL& ADANFSe, const TNFSe& ANFSe,
                              const std::string& AFile) {
  std::unique_ptr<TfrlXDANFSeRL> form = CriarPara(ALayout, ADANFSe, ANFSe);
  reports::SalvarRelatorioPDF(form->RLNFSe, form->RLPDFFilter1, ADANFSe, AFile, AjustarInfoPDF(ANFSe));
}

void TfrlXDANFSeRL::SalvarPDF(TLayoutDANFSe ALayout, TOrvoNFSeXDANFSeRL& ADANFSe, const TNFSe& ANFSe,
                              std::string& AStream) {
  std::unique_ptr<TfrlXDANFSeRL> form = CriarPara(ALayout, ADANFSe, ANFSe);
  reports::SalvarRelatorioPDF(form->RLNFSe, form->RLPDFFilter1, ADANFSe, AStream, AjustarInfoPDF(ANFSe));
}

}  // namespace orvo::nfse
