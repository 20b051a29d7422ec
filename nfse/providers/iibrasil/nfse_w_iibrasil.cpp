// nfse/providers/iibrasil/nfse_w_iibrasil.cpp — iiBrasil's services, values and rooms groups, and
// the rooms of the note's INI form.
#include "nfse/providers/iibrasil/nfse_w_iibrasil.h"

#include <cstdio>

#include "foundation/util_strings.h"
#include "nfse/internal/nfse_ini_campos.h"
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

namespace {

// Every room written; from the 1000th on the occurrence alert is registered as well.
std::vector<TNFSeWClass::TNode> GravarQuartoiiBrasil204(TNFSeW_ABRASFv2& w) {
  std::vector<TNFSeWClass::TNode> quartos;
  const int total = w.NFSe->Quartos.Count();
  quartos.reserve(static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) {
    const TQuartoCollectionItem& q = *w.NFSe->Quartos.Items(i);
    TNFSeWClass::TNode no = w.NovoElemento("Quarto");
    AnexarIiBrasil(*no, w.GerarCampo(tcInt, "#55", "CodigoInternoQuarto", 1, 9, 1, q.CodigoInternoQuarto,
                                  "Codigo Interno do Quarto"));
    AnexarIiBrasil(*no, w.GerarCampo(tcInt, "#56", "QtdHospedes", 1, 9, 1, q.QtdHospedes, "Quantidade de Hospedes"));
    AnexarIiBrasil(*no, w.GerarCampo(tcDat, "#57", "CheckIn", 10, 10, 1, rtl::VarFromDateTime(q.CheckIn), "Check-in"));
    AnexarIiBrasil(*no, w.GerarCampo(tcInt, "#58", "QtdDiaria", 1, 9, 1, q.QtdDiarias, "Quantidade de Diarias"));
    AnexarIiBrasil(*no, w.GerarCampo(tcDe2, "#59", "ValorDiaria", 1, 15, 1, q.ValorDiaria, "Valor da Diaria"));
    quartos.push_back(std::move(no));
  }
  if (total > kMaximoQuartosIiBrasil) {
    w.RegistrarAlerta("#54", "Quarto", "",
                      "Número de ocorrências maior que o máximo permitido - Máximo " +
                          std::to_string(kMaximoQuartosIiBrasil));
  }
  return quartos;
}

// "Quartos" holding one "Quarto" per room; nothing without rooms.
void GravarQuartosiiBrasil204(TNFSeW_ABRASFv2& w, dfe::TOrvoXmlNode& ANo) {
  if (w.NFSe->Quartos.Count() == 0) return;
  TNFSeWClass::TNode no = w.NovoElemento("Quartos");
  for (TNFSeWClass::TNode& quarto : GravarQuartoiiBrasil204(w)) AnexarIiBrasil(*no, std::move(quarto));
  ANo.AppendChild(std::move(no));
}

}  // namespace

void AjustarEscritaiiBrasil204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = tcDe2;
  w.TagTomador = "TomadorServico";
  w.NrOcorrAtualizaTomador = w.NrOcorrTomadorExterior = w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
  w.NrOcorrCodigoPaisServico = w.NrOcorrCodigoPaisTomador = w.NrOcorrExigibilidadeISS =
      w.NrOcorrRegimeEspecialTributacao = w.NrOcorrOptanteSimplesNacional = w.NrOcorrIncentCultural =
          w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrMunIncid = w.NrOcorrValTotTrib = 0;
  using W = TNFSeW_ABRASFv2;
  w.CamposServico.Manter({"Valores", "IssRetido", "ResponsavelRetencao", "ItemListaServico", "CodigoCnae",
                          "CodigoTributacaoMunicipio", "CodigoNbs", "Discriminacao_2", "CodigoMunicipio_2",
                          "CodigoPais", "MunicipioIncidencia", "NumeroProcesso"});
  // The national tax code only when the note has one: iiBrasil's published schema has no such
  // element, so an empty one written always had every RPS refused.
  w.CamposServico.InserirApos("CodigoTributacaoMunicipio",
                              {.Chave = "CodigoTributacaoNacional", .Tag = "CodigoTributacaoNacional", .Id = "#31",
                               .Max = 20, .Ocorrencia = 0,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoTributacaoNacional; },
                               .Descricao = "Codigo de Tributacao Nacional"});
  w.CamposValores.Manter({"ValorServicos", "ValorDeducoes", "ValorPis", "ValorCofins", "ValorInss", "ValorIr",
                          "ValorCsll", "OutrasRetencoes", "ValTotTributos", "ValorIss", "Aliquota",
                          "DescontoIncondicionado", "DescontoCondicionado"});
  w.CamposValores.InserirApos("ValorCsll", {.Chave = "ValorCbs", .Tag = "ValorCbs", .Id = "#13", .Tipo = tcDe2,
                                            .Max = 15, .Valor = [](W& e) -> rtl::Variant {
                                              return e.NFSe->IBSCBS.valores.Cbs;
                                            },
                                            .Descricao = "ValorCbs"});
  w.CamposValores.InserirApos("ValorCbs", {.Chave = "ValorIbs", .Tag = "ValorIbs", .Id = "#13", .Tipo = tcDe2,
                                           .Max = 15, .Valor = [](W& e) -> rtl::Variant {
                                             return e.NFSe->IBSCBS.valores.IbsMunicipal;
                                           },
                                           .Descricao = "ValorIbs"});
  w.CamposValores.InserirApos("Aliquota", {.Chave = "AliquotaCbs", .Tag = "AliquotaCbs", .Id = "#25", .Max = 5,
                                           .Valor = [](W& e) -> rtl::Variant {
                                             return e.NFSe->infNFSe.IBSCBS.valores.fed.pCBS;
                                           },
                                           .Descricao = "AliquotaCbs", .TipoDaOpcao = &W::FormatoAliq});
  w.CamposValores.InserirApos("AliquotaCbs", {.Chave = "AliquotaIbs", .Tag = "AliquotaIbs", .Id = "#25", .Max = 5,
                                              .Valor = [](W& e) -> rtl::Variant {
                                                return e.NFSe->infNFSe.IBSCBS.valores.mun.pIBSMun;
                                              },
                                              .Descricao = "AliquotaIbs", .TipoDaOpcao = &W::FormatoAliq});
  w.FormaIdRps = {"Rps"};  // "Rps" + the RPS number's digits + the series
  w.CamposDeclaracao.Substituir("Quartos", {.Chave = "Quartos", .Escrever = &GravarQuartosiiBrasil204});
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
    // A number or a date of the room that is none stops the reading naming its key, never a 0 or
    // no date in its place: the city would bill the stay with other values than the form's.
    ini::LerSecaoDoIni(AINIRec, secao,
                       {
                           ini::Inteiro("CodigoInternoQuarto", q.CodigoInternoQuarto, ini::Lado::Leitura),
                           ini::Inteiro("QtdHospedes", q.QtdHospedes, ini::Lado::Leitura),
                           ini::Data("CheckIn", q.CheckIn, ini::FormaData::Flexivel, ini::Leitura::Sempre,
                                     ini::Lado::Leitura),
                           ini::Inteiro("QtdDiarias", q.QtdDiarias, ini::Lado::Leitura),
                           ini::Numero("ValorDiaria", q.ValorDiaria, ini::Lado::Leitura),
                       });
  }
}

}  // namespace orvo::nfse
