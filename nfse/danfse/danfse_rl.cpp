// nfse/danfse/danfse_rl.cpp
#include "nfse/danfse/danfse_rl.h"

#include <utility>

#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/danfse/danfse_rl_campos.h"
#include "nfse/danfse/danfse_rl_issnet.h"
#include "nfse/danfse/danfse_rl_padrao_nacional.h"
#include "nfse/danfse/danfse_rl_retrato.h"
#include "nfse/danfse/danfse_rl_simpliss.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_provider.h"
#include "nfse/orvo_nfsex.h"
#include "reports/common/danfse_rl_comum.h"
#include "reports/common/formulario_rl.h"

namespace orvo::nfse {

TfrlXDANFSeRL::TfrlXDANFSeRL() : FBandas(RLNFSe) { RLPDFFilter1.DocumentInfo.Creator = reports::kCriadorPDFNFSe; }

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

report::Band& TfrlXDANFSeRL::NovaBandaDeItens(report::SubDetail*& ASubItens, report::Band*& ABanda) {
  ASubItens = &RLNFSe.AddSubDetail("subItens");
  report::Band& banda = *(ABanda = &FBandas.NovaEm(*ASubItens, report::BandType::Detail, "rlbItensServico", 14));
  banda.AutoExpand = true;
  return banda;
}

void TfrlXDANFSeRL::IniciarNota(bool ADetalhar, report::Band& ACabecalhoItens, report::SubDetail& ASubItens,
                                report::Band* ADescricao) {
  const TNFSe& nota = *fpNFSe;
  // Named as its PDF is (the note's key, or its issuer, municipality and number): notes of one
  // number from two issuers or two municipalities have previews of their own.
  TOrvoNFSeX* componente = fpDANFSe ? fpDANFSe->OrvoNFSe() : nullptr;
  RLNFSe.Title = (componente ? componente->NomeArquivoNota(&nota) : "NFS-e " + nota.Numero) + "-nfse";
  reports::TDFeReportFortes::AjustarMargem(RLNFSe, *fpDANFSe);
  fpDANFSe->SetDadosPrestador(&nota);
  ACabecalhoItens.Visible = ADetalhar;
  ASubItens.Visible = ADetalhar;
  if (ADescricao) ADescricao->Visible = !ADetalhar;
}

void TfrlXDANFSeRL::PreencherPrefeitura(double AEsquerda, double ATopo, double ALargura, double AAltura) {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  report::Memo& prefeitura = FBandas.M("rlmPrefeitura");
  prefeitura.Visible = !campos_danfse::CarregarLogoPrincipal(logo, danfse, AEsquerda, ATopo, ALargura, AAltura);
  prefeitura.Clear();
  prefeitura.Lines = ComQuebras(danfse.Prefeitura);
}

void TfrlXDANFSeRL::PreencherTomador() {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  danfse.PrepararTomador(nota);
  const TTomadorConfig& t = danfse.Tomador();
  const TDadosTomador& tomador = nota.Tomador;
  FBandas.L("rllTomaNome").Caption = tomador.RazaoSocial;
  campos_danfse::IdentificarTomador(FBandas.L("lbIdentificacao"), FBandas.L("rllTomaCNPJ"), tomador);
  FBandas.L("rllTomaInscMunicipal").Caption = t.InscricaoMunicipal;
  FBandas.L("rllTomaInscEstadual").Caption = t.InscricaoEstadual;
  const TEndereco& e = tomador.Endereco;
  FBandas.L("rllTomaEndereco").Caption = campos_danfse::EnderecoDoTomador(t, e);
  FBandas.L("rllTomaComplemento").Caption = t.Complemento;
  FBandas.L("rllTomaMunicipio").Caption = e.xMunicipio;
  FBandas.L("rllTomaUF").Caption = e.UF;
  FBandas.L("rllTomaTelefone").Caption = foundation::MascararTelefone(t.Fone);
  FBandas.L("rllTomaEmail").Caption = t.Email;
}

void TfrlXDANFSeRL::PreencherItem(const TItemServicoCollectionItem& AItem) {
  FBandas.L("txtQuantidade").Caption = foundation::FormatarNumeroBrasil(AItem.Quantidade);
  FBandas.M("txtServicoDescricao").Lines = AItem.Descricao;
  FBandas.L("txtValorUnitario").Caption = foundation::FormatarNumeroBrasil(AItem.ValorUnitario);
  FBandas.L("txtValorTotal").Caption = foundation::FormatarNumeroBrasil(AItem.ValorTotal);
}

void TfrlXDANFSeRL::PreencherItemComISS(const TItemServicoCollectionItem& AItem) {
  PreencherItem(AItem);
  FBandas.L("txtBaseCalculo").Caption = foundation::FormatarNumeroBrasil(AItem.BaseCalculo);
  FBandas.L("txtISS").Caption = foundation::FormatarNumeroBrasil(AItem.ValorISS);
}

TItemServicoCollectionItem& TfrlXDANFSeRL::ItemComTotal(int AIndice) const {
  TItemServicoCollectionItem& item = *const_cast<TNFSe*>(fpNFSe)->Servico.ItemServico[AIndice];
  if (item.ValorTotal == 0) item.ValorTotal = item.Quantidade * item.ValorUnitario;
  return item;
}

bool TfrlXDANFSeRL::PreencherObra() {
  const TDadosConstrucaoCivil& obra = fpNFSe->ConstrucaoCivil;
  const bool temObra = !obra.CodigoObra.empty() || !obra.Art.empty();
  FBandas.L("rllCodigoObra").Caption = obra.CodigoObra;
  FBandas.L("rllCodigoArt").Caption = obra.Art;
  for (const char* nome :
       {"rllTituloConstCivil", "rllCodigoObra", "rllCodigoObra_Titulo", "rllCodigoArt", "rllCodigoArt_Titulo"})
    FBandas.L(nome).Visible = temObra;
  return temObra;
}

void TfrlXDANFSeRL::AcrescentarObservacoes(report::Memo& ADados, bool ADaNotaPrimeiro) const {
  const std::string& daNota = fpNFSe->OutrasInformacoes;
  const std::string& doDANFSe = fpDANFSe->OutrasInformacaoesImp;
  const std::string& primeira = ADaNotaPrimeiro ? daNota : doDANFSe;
  const std::string& segunda = ADaNotaPrimeiro ? doDANFSe : daNota;
  if (!primeira.empty())
    ADados.AddLine(ComQuebras(primeira));
  else if (!segunda.empty())
    ADados.AddLine(ComQuebras(segunda));
  if (!fpNFSe->InformacoesComplementares.empty()) ADados.AddLine(ComQuebras(fpNFSe->InformacoesComplementares));
}

void TfrlXDANFSeRL::PreencherCanhoto(const std::string& ANome) {
  FBandas.L("rllPrestNomeEnt").Caption = ANome;
  FBandas.L("rllNumNF0Ent").Caption = reports::NumeroOnzeDigitos(fpNFSe->Numero);
}

void TfrlXDANFSeRLMunicipal::LigarBandas() {
  using report::Band;
  RLNFSe.BeforePrint = [this](report::Report&, bool&) { RLNFSeBeforePrint(); };
  PercorrerItens(*subItens, FItem);
  rlbCabecalho->BeforePrint = [this](Band&, bool&) { rlbCabecalhoBeforePrint(); };
  rlbPrestador->BeforePrint = [this](Band&, bool&) { rlbPrestadorBeforePrint(); };
  rlbTomador->BeforePrint = [this](Band&, bool&) { rlbTomadorBeforePrint(); };
  rlbItensServico->BeforePrint = [this](Band&, bool&) { rlbItensServicoBeforePrint(); };
  rlbISSQN->BeforePrint = [this](Band&, bool&) { rlbISSQNBeforePrint(); };
  rbOutrasInformacoes->BeforePrint = [this](Band&, bool&) { rbOutrasInformacoesBeforePrint(); };
}

report::DocumentInfo TfrlXDANFSeRL::AjustarInfoPDF(const TNFSe& ANFSe) {
  return reports::InfoPDFDaNFSe(ANFSe.Numero, ANFSe.DataEmissao, ANFSe.Tomador.RazaoSocial,
                                ANFSe.Tomador.IdentificacaoTomador.CpfCnpj, ANFSe.Servico.Valores.ValorServicos);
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
  info.Creator = reports::kCriadorPDFNFSe;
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
