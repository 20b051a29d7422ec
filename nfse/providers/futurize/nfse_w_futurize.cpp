// nfse/providers/futurize/nfse_w_futurize.cpp — Futurize's own "Servico" and its reading back.
#include "nfse/providers/futurize/nfse_w_futurize.h"

#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

TNFSeWClass::TNode TNFSeW_Futurize202::GravarServico() {
  TNode no = NovoElemento("Servico");
  no->AppendChild(GravarValores());
  const TDadosServico& s = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  no->AppendChild(GerarCampo(tcStr, "#21", "IssRetido", 1, 1, 1, p.SituacaoTributariaToStr(s.Valores.IssRetido),
                             "ISS Retido"));
  no->AppendChild(GerarCampo(tcStr, "#22", "ResponsavelRetencao", 1, 1, 0,
                             p.ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Responsavel pela Retencao"));
  no->AppendChild(GerarCampo(tcStr, "#30", "CodigoCnae", 1, 9, 0, foundation::FiltrarDigitos(s.CodigoCnae),
                             "Codigo CNAE"));
  no->AppendChild(GerarCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                             "Codigo de Tributacao do Municipio"));
  no->AppendChild(GerarCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, ComQuebraDoProvedor(s.Discriminacao),
                             "Discriminacao do Servico"));
  no->AppendChild(GerarCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, foundation::FiltrarDigitos(s.CodigoMunicipio),
                             "Codigo do Municipio da Prestacao"));
  no->AppendChild(GerarCampo(tcInt, "#34", "CodigoPais", 4, 4, 0, s.CodigoPais, "Codigo do Pais"));
  no->AppendChild(GerarCampo(tcInt, "#35", "ExigibilidadeISS", 1, 1, 1,
                             rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)), "Exigibilidade ISS"));
  no->AppendChild(GerarCampo(tcInt, "#36", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia,
                             "Municipio de Incidencia"));
  no->AppendChild(GerarCampo(tcStr, "#37", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Numero do Processo"));
  no->AppendChild(GerarCampo(tcStr, "#38", "cTribNac", 6, 6, 1, s.ItemListaServico, "Codigo de Tributacao Nacional"));
  no->AppendChild(GerarCampo(tcStr, "#39", "cNBS", 1, 9, 1, s.CodigoNBS, "Codigo NBS"));
  return no;
}

void TNFSeR_Futurize202::ExtrairServico(TNode ANode) {
  TNFSeR_ABRASFv2::ExtrairServico(ANode);
  TNode s = Filho(ANode, "Servico");
  if (!s) return;
  if (TNode dados = Filho(s, "tcDadosServico")) s = dados;
  TDadosServico& servico = NFSe->Servico;
  if (const std::string codigo = Texto(s, "CTribNac"); !codigo.empty()) {
    servico.ItemListaServico = PadronizarItemServico(codigo);
    servico.xItemListaServico = BuscarDescricaoServico(servico.ItemListaServico);
  }
  if (const std::string nbs = Texto(s, "cNBS"); !nbs.empty()) servico.CodigoNBS = nbs;
}

}  // namespace orvo::nfse
