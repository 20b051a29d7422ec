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
  NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = NrOcorrExigibilidadeISS = NrOcorrRegimeEspecialTributacao =
      NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrMunIncid = NrOcorrValTotTrib = 0;
  using W = TNFSeW_ABRASFv2;
  CamposServico.Manter({"Valores", "IssRetido", "ResponsavelRetencao", "ItemListaServico", "CodigoCnae",
                        "CodigoTributacaoMunicipio", "CodigoNbs", "Discriminacao_2", "CodigoMunicipio_2", "CodigoPais",
                        "MunicipioIncidencia", "NumeroProcesso"});
  // The national tax code only when the note has one: iiBrasil's published schema has no such
  // element, so an empty one written always had every RPS refused.
  CamposServico.InserirApos("CodigoTributacaoMunicipio",
                            {.Chave = "CodigoTributacaoNacional", .Tag = "CodigoTributacaoNacional", .Id = "#31",
                             .Max = 20, .Ocorrencia = 0,
                             .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoTributacaoNacional; },
                             .Descricao = "Codigo de Tributacao Nacional"});
  CamposValores.Manter({"ValorServicos", "ValorDeducoes", "ValorPis", "ValorCofins", "ValorInss", "ValorIr",
                        "ValorCsll", "OutrasRetencoes", "ValTotTributos", "ValorIss", "Aliquota",
                        "DescontoIncondicionado", "DescontoCondicionado"});
  CamposValores.InserirApos("ValorCsll", {.Chave = "ValorCbs", .Tag = "ValorCbs", .Id = "#13", .Tipo = tcDe2,
                                          .Max = 15, .Valor = [](W& e) -> rtl::Variant {
                                            return e.NFSe->IBSCBS.valores.Cbs;
                                          },
                                          .Descricao = "ValorCbs"});
  CamposValores.InserirApos("ValorCbs", {.Chave = "ValorIbs", .Tag = "ValorIbs", .Id = "#13", .Tipo = tcDe2,
                                         .Max = 15, .Valor = [](W& e) -> rtl::Variant {
                                           return e.NFSe->IBSCBS.valores.IbsMunicipal;
                                         },
                                         .Descricao = "ValorIbs"});
  CamposValores.InserirApos("Aliquota", {.Chave = "AliquotaCbs", .Tag = "AliquotaCbs", .Id = "#25", .Max = 5,
                                         .Valor = [](W& e) -> rtl::Variant {
                                           return e.NFSe->infNFSe.IBSCBS.valores.fed.pCBS;
                                         },
                                         .Descricao = "AliquotaCbs", .TipoDaOpcao = &W::FormatoAliq});
  CamposValores.InserirApos("AliquotaCbs", {.Chave = "AliquotaIbs", .Tag = "AliquotaIbs", .Id = "#25", .Max = 5,
                                            .Valor = [](W& e) -> rtl::Variant {
                                              return e.NFSe->infNFSe.IBSCBS.valores.mun.pIBSMun;
                                            },
                                            .Descricao = "AliquotaIbs", .TipoDaOpcao = &W::FormatoAliq});
}

void TNFSeW_iiBrasil204::DefinirIdRps() {
  NFSe->InfID.ID = "Rps" + foundation::FiltrarDigitos(NFSe->IdentificacaoRps.Numero) + NFSe->IdentificacaoRps.Serie;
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

void AjustarLeituraiiBrasil204(TNFSeR_ABRASFv2& ALeitor) {
  ALeitor.SecoesIni.InserirApos("Servico", {"Quartos", &LerSecaoQuartosiiBrasil});
}

void LerSecaoQuartosiiBrasil(TNFSeR_ABRASFv2& ALeitor, const rtl::TMemIniFile& AINIRec) {
  for (int posicao = 1;; ++posicao) {
    const std::string secao = SecaoQuartoIiBrasil(posicao);
    const std::string codigo = AINIRec.ReadString(secao, "CodigoInternoQuarto", "");
    if (codigo.empty() || codigo == "FIM") break;
    TQuartoCollectionItem& q = *ALeitor.NFSe->Quartos.New();
    q.CodigoInternoQuarto = AINIRec.ReadInteger(secao, "CodigoInternoQuarto", 0);
    q.QtdHospedes = AINIRec.ReadInteger(secao, "QtdHospedes", 0);
    q.CheckIn = rtl::StrToDateDef(AINIRec.ReadString(secao, "CheckIn", ""), 0);
    q.QtdDiarias = AINIRec.ReadInteger(secao, "QtdDiarias", 0);
    q.ValorDiaria = AINIRec.ReadFloat(secao, "ValorDiaria", 0);
  }
}

}  // namespace orvo::nfse
