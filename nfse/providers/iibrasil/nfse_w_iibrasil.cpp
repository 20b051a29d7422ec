// nfse/providers/iibrasil/nfse_w_iibrasil.cpp — iiBrasil's services, values and rooms groups, and
// the rooms of the note's INI form.
#include "nfse/providers/iibrasil/nfse_w_iibrasil.h"

#include <cstdio>

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// Rooms beyond this many are still written, with an alert.
constexpr int kMaximoQuartosIiBrasil = 999;

void AnexarIiBrasil(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) {
  if (AFilho) ANo.AppendChild(std::move(AFilho));
}

std::string SecaoQuartoIiBrasil(int APosicao) {
  char nome[32];
  std::snprintf(nome, sizeof nome, "Quartos%03d", APosicao);
  return nome;
}

}  // namespace

void TNFSeW_iiBrasil204::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoAliq = tcDe2;
  TagTomador = "TomadorServico";
  NrOcorrAtualizaTomador = NrOcorrTomadorExterior = NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
  NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = NrOcorrExigibilidadeISS = NrOcorrMunIncid =
      NrOcorrRegimeEspecialTributacao = NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural =
          NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
}

void TNFSeW_iiBrasil204::DefinirIdRps() {
  NFSe->InfID.ID = "Rps" + foundation::FiltrarDigitos(NFSe->IdentificacaoRps.Numero) + NFSe->IdentificacaoRps.Serie;
}

TNFSeWClass::TNode TNFSeW_iiBrasil204::GravarServico() {
  TNode no = NovoElemento("Servico");
  AnexarIiBrasil(*no, GravarValores());
  const TDadosServico& s = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  AnexarIiBrasil(*no, GerarCampo(tcStr, "#21", "IssRetido", 1, 1, 1, p.SituacaoTributariaToStr(s.Valores.IssRetido),
                              "ISS Retido"));
  AnexarIiBrasil(*no, GerarCampo(tcStr, "#22", "ResponsavelRetencao", 1, 1, 0,
                              p.ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Responsavel pela Retencao"));
  AnexarIiBrasil(*no, GerarCampo(tcStr, "#29", "ItemListaServico", 1, 8, 1,
                              AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico),
                              "Item da Lista de Servico"));
  AnexarIiBrasil(*no, GerarCampo(tcStr, "#30", "CodigoCnae", 1, 9, 0, foundation::FiltrarDigitos(s.CodigoCnae),
                              "Codigo CNAE"));
  AnexarIiBrasil(*no, GerarCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                              "Codigo de Tributacao do Municipio"));
  AnexarIiBrasil(*no, GerarCampo(tcStr, "#31", "CodigoTributacaoNacional", 1, 20, 1, s.CodigoTributacaoNacional,
                              "Codigo de Tributacao Nacional"));
  AnexarIiBrasil(*no, GerarCampo(tcStr, "#35", "CodigoNbs", 1, 9, 0, s.CodigoNBS, "Codigo NBS"));
  AnexarIiBrasil(*no, GerarCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, ComQuebraDoProvedor(s.Discriminacao),
                              "Discriminacao do Servico"));
  AnexarIiBrasil(*no, GerarCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, foundation::FiltrarDigitos(s.CodigoMunicipio),
                              "Codigo do Municipio da Prestacao"));
  AnexarIiBrasil(*no, GravarCodigoPaisServico());
  AnexarIiBrasil(*no, GerarCampo(tcInt, "#38", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia,
                              "Municipio de Incidencia"));
  AnexarIiBrasil(*no, GerarCampo(tcStr, "#39", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Numero do Processo"));
  return no;
}

TNFSeWClass::TNode TNFSeW_iiBrasil204::GravarValores() {
  TNode no = NovoElemento("Valores");
  const TValores& v = NFSe->Servico.Valores;
  const Tvalorestrib& ibscbs = NFSe->IBSCBS.valores;
  const TvaloresIBSCBS& aliquotas = NFSe->infNFSe.IBSCBS.valores;
  auto dinheiro = [&](const char* ATag, double AValor, int16_t AOcorrencia = 0) {
    AnexarIiBrasil(*no, GerarCampo(tcDe2, "#13", ATag, 1, 15, AOcorrencia, AValor, ATag));
  };
  auto aliquota = [&](const char* ATag, double AValor) {
    AnexarIiBrasil(*no, GerarCampo(FormatoAliq, "#25", ATag, 1, 5, 0, AValor, ATag));
  };
  dinheiro("ValorServicos", v.ValorServicos, 1);
  dinheiro("ValorDeducoes", v.ValorDeducoes);
  dinheiro("ValorPis", v.ValorPis);
  dinheiro("ValorCofins", v.ValorCofins);
  dinheiro("ValorInss", v.ValorInss);
  dinheiro("ValorIr", v.ValorIr);
  dinheiro("ValorCsll", v.ValorCsll);
  dinheiro("ValorCbs", ibscbs.Cbs);
  dinheiro("ValorIbs", ibscbs.IbsMunicipal);
  dinheiro("OutrasRetencoes", v.OutrasRetencoes);
  dinheiro("ValTotTributos", v.ValorTotalTributos);
  dinheiro("ValorIss", v.ValorIss);
  aliquota("Aliquota", AjustarAliquota(DivAliq100, v.Aliquota));
  aliquota("AliquotaCbs", aliquotas.fed.pCBS);
  aliquota("AliquotaIbs", aliquotas.mun.pIBSMun);
  dinheiro("DescontoIncondicionado", v.DescontoIncondicionado);
  dinheiro("DescontoCondicionado", v.DescontoCondicionado);
  return no;
}

TNFSeWClass::TNode TNFSeW_iiBrasil204::GravarQuartos() {
  if (NFSe->Quartos.Count() == 0) return nullptr;
  TNode no = NovoElemento("Quartos");
  for (TNode& quarto : GravarQuarto()) AnexarIiBrasil(*no, std::move(quarto));
  return no;
}

std::vector<TNFSeWClass::TNode> TNFSeW_iiBrasil204::GravarQuarto() {
  std::vector<TNode> quartos;
  const int total = NFSe->Quartos.Count();
  quartos.reserve(static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) {
    const TQuartoCollectionItem& q = *NFSe->Quartos.Items(i);
    TNode no = NovoElemento("Quarto");
    AnexarIiBrasil(*no, GerarCampo(tcInt, "#55", "CodigoInternoQuarto", 1, 9, 1, q.CodigoInternoQuarto,
                                "Codigo Interno do Quarto"));
    AnexarIiBrasil(*no, GerarCampo(tcInt, "#56", "QtdHospedes", 1, 9, 1, q.QtdHospedes, "Quantidade de Hospedes"));
    AnexarIiBrasil(*no, GerarCampo(tcDat, "#57", "CheckIn", 10, 10, 1, rtl::VarFromDateTime(q.CheckIn), "Check-in"));
    AnexarIiBrasil(*no, GerarCampo(tcInt, "#58", "QtdDiaria", 1, 9, 1, q.QtdDiarias, "Quantidade de Diarias"));
    AnexarIiBrasil(*no, GerarCampo(tcDe2, "#59", "ValorDiaria", 1, 15, 1, q.ValorDiaria, "Valor da Diaria"));
    quartos.push_back(std::move(no));
  }
  if (total > kMaximoQuartosIiBrasil) {
    RegistrarAlerta("#54", "Quarto", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaximoQuartosIiBrasil));
  }
  return quartos;
}

void TNFSeR_iiBrasil204::LerSecaoQuartos(const rtl::TMemIniFile& AINIRec) {
  for (int posicao = 1;; ++posicao) {
    const std::string secao = SecaoQuartoIiBrasil(posicao);
    const std::string codigo = AINIRec.ReadString(secao, "CodigoInternoQuarto", "");
    if (codigo.empty() || codigo == "FIM") break;
    TQuartoCollectionItem& q = *NFSe->Quartos.New();
    q.CodigoInternoQuarto = AINIRec.ReadInteger(secao, "CodigoInternoQuarto", 0);
    q.QtdHospedes = AINIRec.ReadInteger(secao, "QtdHospedes", 0);
    q.CheckIn = rtl::StrToDateDef(AINIRec.ReadString(secao, "CheckIn", ""), 0);
    q.QtdDiarias = AINIRec.ReadInteger(secao, "QtdDiarias", 0);
    q.ValorDiaria = AINIRec.ReadFloat(secao, "ValorDiaria", 0);
  }
}

}  // namespace orvo::nfse
