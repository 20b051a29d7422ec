#include "nfse_legacy/escrita/pnfs_nfse_w_equiplano.h"

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// The declared size of the rate elements; the two decimals always written exceed it (see the
// header).
constexpr int16_t kEquiplanoTamanhoAliquota = 2;

rtl::Variant EquiplanoValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

// Equiplano's taxation (tsTpTributacao): 1 taxed in the municipality, 2 in another one, 3 exempt
// or immune, 4 suspended; the ABRASF natures 1 to 6 as those. Another nature has none (empty,
// which the required element reports).
std::string EquiplanoTributacao(TnfseNaturezaOperacao natureza) {
  switch (natureza) {
    case no1: return "1";
    case no2: return "2";
    case no3: case no4: return "3";
    case no5: case no6: return "4";
    default: return "";
  }
}

// The item and sub-item numbers of a service-list code, as the layout writes them.
struct TEquiplanoItemServico {
  std::string Item;
  std::string SubItem;
  bool Valido = false;
};

// The code's digits read as a whole number, written without leading zeros: from four characters
// on the first two are the item and the next two the sub-item ("14.01" gives 14 and 1), below
// that the first is the item and the next two the sub-item ("01.10" gives 1 and 10). A code
// without digits, a single-digit one or one beyond 32 bits has no such numbers.
TEquiplanoItemServico EquiplanoDividirCodigo(std::string_view codigo) {
  TEquiplanoItemServico r;
  const std::string digitos = foundation::FiltrarDigitos(codigo);
  int32_t numero = 0;
  if (digitos.empty() || !rtl::TryStrToInt(digitos, numero)) return r;
  const std::string texto = std::to_string(numero);
  if (texto.size() < 2) return r;
  const size_t largura = numero >= 1000 ? 2 : 1;
  r.Item = std::to_string(std::stoi(texto.substr(0, largura)));
  r.SubItem = std::to_string(std::stoi(texto.substr(largura, 2)));
  r.Valido = true;
  return r;
}

}  // namespace

std::string TNFSeW_Equiplano::ObterNomeArquivo() { return foundation::FiltrarDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_Equiplano::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  const std::string numero = foundation::FiltrarDigitos(nota.IdentificacaoRps.Numero);
  nota.InfID.ID = numero + nota.IdentificacaoRps.Serie;

  Gerador.wGrupo("rps");
  // The number as an integer: leading zeros dropped, "0" beyond 32 bits.
  Gerador.wCampo(tcInt, "", "nrRps", 1, 15, 1, numero, "Numero do RPS");
  Gerador.wCampo(tcStr, "", "nrEmissorRps", 1, 1, 1, nota.IdentificacaoRps.Serie, "Serie do RPS");
  // The RPS's own date and time, the note's emission date for an RPS that has only that.
  const rtl::TDateTime emissao = nota.DataEmissaoRps != 0 ? nota.DataEmissaoRps : nota.DataEmissao;
  Gerador.wCampo(tcDatHor, "", "dtEmissaoRps", 19, 19, 1, rtl::Variant::FromDateTime(emissao), "Data de emissão");
  Gerador.wCampo(tcStr, "", "stRps", 1, 1, 1, "1", "");
  Gerador.wCampo(tcStr, "", "tpTributacao", 1, 1, 1, EquiplanoTributacao(nota.NaturezaOperacao), "");
  // The place of the service (the schema's optional IBGE code), where the RPS names one.
  if (const std::string local = rtl::Trim(nota.Servico.CodigoMunicipio);
      local.size() == 7 && foundation::FiltrarDigitos(local) == local)
    Gerador.wCampo(tcStr, "", "nrCidadeIbgeServico", 7, 7, 0, local, "");
  // Equiplano's yes/no: "1" the ISS withheld (also by tax substitution), "2" not.
  Gerador.wCampo(tcStr, "", "isIssRetido", 1, 1, 1, nota.Servico.Valores.IssRetido == stNormal ? "2" : "1", "");
  GerarTomador();
  GerarListaServicos();
  GerarValoresRetencoes();
  Gerador.wGrupo("/rps");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_Equiplano::GerarTomador() {
  const TDadosTomador& tomador = NFSe->Tomador;
  const TIdentificacaoTomador& id = tomador.IdentificacaoTomador;
  // A foreign taker: one with a foreign document, or one of Equiplano's kind 3 (foreign) without
  // any document, as other systems' documents have it.
  const bool estrangeiro = !rtl::Trim(id.DocTomadorEstrangeiro).empty() || rtl::Trim(id.Tipo) == "3";
  // A foreign taker goes with the name of its document, its number also when it has none.
  if ((id.CpfCnpj.empty() && !estrangeiro) || tomador.RazaoSocial.empty()) return;
  // A foreign document's number as written (letters too, up to the layout's 20 characters).
  const std::string documento = estrangeiro ? rtl::Trim(id.CpfCnpj) : foundation::FiltrarDigitos(id.CpfCnpj);
  // A foreign document decides whatever the digits; otherwise 14 digits are a CNPJ.
  const char* tipo = estrangeiro ? "3" : documento.size() == 14 ? "2" : "1";
  const TEndereco& e = tomador.Endereco;

  Gerador.wGrupo("tomador");
  Gerador.wGrupo("documento");
  // Required also empty, as the schema takes a foreign document without its number.
  Gerador.wCampo(tcStr, "", "nrDocumento", estrangeiro ? 0 : 1, estrangeiro ? 20 : 14, 1, documento, "");
  Gerador.wCampo(tcStr, "", "tpDocumento", 1, 1, 1, tipo, "");
  Gerador.wCampo(tcStr, "", "dsDocumentoEstrangeiro", 0, 20, 1, id.DocTomadorEstrangeiro, "");
  Gerador.wGrupo("/documento");
  Gerador.wCampo(tcStr, "", "nmTomador", 1, 80, 1, tomador.RazaoSocial, "");
  Gerador.wCampo(tcStr, "", "dsEmail", 0, 80, 0, tomador.Contato.Email, "");
  Gerador.wCampo(tcStr, "", "nrInscricaoEstadual", 0, 20, 0, id.InscricaoEstadual, "");
  Gerador.wCampo(tcStr, "", "dsEndereco", 0, 40, 1, e.Endereco, "");
  Gerador.wCampo(tcStr, "", "nrEndereco", 0, 10, 1, e.Numero, "");
  Gerador.wCampo(tcStr, "", "dsComplemento", 0, 60, 1, e.Complemento, "");
  Gerador.wCampo(tcStr, "", "nmBairro", 0, 25, 1, e.Bairro, "");
  Gerador.wCampo(tcStr, "", "nrCidadeIbge", 0, 7, 1, e.CodigoMunicipio, "");
  Gerador.wCampo(tcStr, "", "nmUf", 0, 2, 1, e.UF, "");
  Gerador.wCampo(tcStr, "", "nmPais", 1, 40, 1, e.xPais, "");
  Gerador.wCampo(tcStr, "", "nrCep", 0, 15, 1, foundation::FiltrarDigitos(e.CEP), "");
  Gerador.wCampo(tcStr, "", "nrTelefone", 0, 20, 1, tomador.Contato.Telefone, "");
  Gerador.wGrupo("/tomador");
}

void TNFSeW_Equiplano::GerarListaServicos() {
  const TDadosServico& servico = NFSe->Servico;
  const TValores& v = servico.Valores;

  // One service: the split code, the amounts and the description; the note's deduction goes in
  // every service.
  auto escrever = [&](const std::string& codigo, Currency valor, double aliquota, Currency base, Currency iss,
                      const std::string& discriminacao) {
    const TEquiplanoItemServico partes = EquiplanoDividirCodigo(codigo);
    Gerador.wGrupo("servico");
    if (!partes.Valido) {
      Gerador.wAlerta("", "nrServicoItem", "", "Código de serviço inválido: " + codigo);
    }
    Gerador.wCampo(tcStr, "", "nrServicoItem", 1, 2, 1, partes.Item, "");
    Gerador.wCampo(tcStr, "", "nrServicoSubItem", 1, 2, 1, partes.SubItem, "");
    Gerador.wCampo(tcDe2, "", "vlServico", 1, 15, 1, EquiplanoValor(valor), "");
    Gerador.wCampo(tcDe2, "", "vlAliquota", 1, kEquiplanoTamanhoAliquota, 1, rtl::Variant(aliquota), "");
    if (v.ValorDeducoes > Currency()) {
      Gerador.wGrupo("deducao");
      Gerador.wCampo(tcDe2, "", "vlDeducao", 1, 15, 1, EquiplanoValor(v.ValorDeducoes), "");
      Gerador.wCampo(tcStr, "", "dsJustificativaDeducao", 1, 255, 1, v.JustificativaDeducao, "");
      Gerador.wGrupo("/deducao");
    }
    Gerador.wCampo(tcDe2, "", "vlBaseCalculo", 1, 15, 1, EquiplanoValor(base), "");
    Gerador.wCampo(tcDe2, "", "vlIssServico", 1, 15, 1, EquiplanoValor(iss), "");
    Gerador.wCampo(tcStr, "", "dsDiscriminacaoServico", 1, 1024, 1, discriminacao, "");
    Gerador.wGrupo("/servico");
  };

  Gerador.wGrupo("listaServicos");
  // The note's code is the fallback of every item, so the layout requires it even when every item
  // has a code of its own.
  if (servico.ItemServico.Count() >= 2 && !EquiplanoDividirCodigo(servico.ItemListaServico).Valido) {
    Gerador.wAlerta("", "ItemListaServico", "", "Código de serviço inválido: " + servico.ItemListaServico);
  }
  if (servico.ItemServico.Count() < 2) {
    escrever(servico.ItemListaServico, v.ValorServicos, v.Aliquota, v.BaseCalculo, v.ValorIss,
             servico.Discriminacao);
  } else {
    for (const auto* itemPtr : servico.ItemServico) {
    const auto& item = *itemPtr;
      escrever(item.CodServ.empty() ? servico.ItemListaServico : item.CodServ, item.ValorUnitario, item.Aliquota,
               item.BaseCalculo, item.ValorIss, item.Discriminacao);
    }
  }
  Gerador.wGrupo("/listaServicos");
}

void TNFSeW_Equiplano::GerarValoresRetencoes() {
  const TValores& v = NFSe->Servico.Valores;
  Gerador.wCampo(tcDe2, "", "vlTotalRps", 1, 15, 1, EquiplanoValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe2, "", "vlLiquidoRps", 1, 15, 1, EquiplanoValor(v.ValorLiquidoNfse), "");
  Gerador.wGrupo("retencoes");
  Gerador.wCampo(tcDe2, "", "vlCofins", 1, 15, 1, EquiplanoValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "", "vlCsll", 1, 15, 1, EquiplanoValor(v.ValorCsll), "");
  Gerador.wCampo(tcDe2, "", "vlInss", 1, 15, 1, EquiplanoValor(v.ValorInss), "");
  Gerador.wCampo(tcDe2, "", "vlIrrf", 1, 15, 1, EquiplanoValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "", "vlPis", 1, 15, 1, EquiplanoValor(v.ValorPis), "");
  Gerador.wCampo(tcDe2, "", "vlIss", 1, 15, 1, EquiplanoValor(v.ValorIssRetido), "");
  Gerador.wCampo(tcDe2, "", "vlAliquotaCofins", 1, kEquiplanoTamanhoAliquota, 1, EquiplanoValor(v.AliquotaCofins), "");
  Gerador.wCampo(tcDe2, "", "vlAliquotaCsll", 1, kEquiplanoTamanhoAliquota, 1, EquiplanoValor(v.AliquotaCsll), "");
  Gerador.wCampo(tcDe2, "", "vlAliquotaInss", 1, kEquiplanoTamanhoAliquota, 1, EquiplanoValor(v.AliquotaInss), "");
  Gerador.wCampo(tcDe2, "", "vlAliquotaIrrf", 1, kEquiplanoTamanhoAliquota, 1, EquiplanoValor(v.AliquotaIr), "");
  Gerador.wCampo(tcDe2, "", "vlAliquotaPis", 1, kEquiplanoTamanhoAliquota, 1, EquiplanoValor(v.AliquotaPis), "");
  Gerador.wGrupo("/retencoes");
}

}  // namespace orvo::nfse_legacy
