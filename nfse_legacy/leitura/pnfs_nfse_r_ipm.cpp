// The IPM reader: a lower-case "nfse" with "rps", "nf", "prestador", "tomador" and "itens"
// (one "lista" per item); each item's ISS is worked out and the items' bases, ISS and withheld
// ISS summed into the note.
#include <array>
#include <string>
#include <string_view>

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// "tributa_municipio_prestador": "S" (or "1") taxed in the provider's municipality, "N" (or "0")
// in another one, as IPM's own documents and this component's earlier ones write it.
inline constexpr std::array<std::string_view, 4> kIpmTributaMunicipio = {"S", "N", "1", "0"};
// "situacao_tributaria", IPM's tax situation of an item: "1" taxed with the ISS withheld by the
// taker, "2" under tax substitution; "0" (taxed in full) and IPM's other situations (reduced base,
// exempt, immune...) withhold nothing. A text that is no number is no situation.
TnfseSituacaoTributaria IpmRetencao(const dfe::TLeitor& l, const std::string& situacao) {
  if (situacao.empty()) return stNormal;
  if (foundation::FiltrarDigitos(situacao) != situacao || situacao.size() > 4)
    leitura::CampoInvalidoDaLeitura(l, "situacao_tributaria", situacao);
  const int codigo = std::stoi(situacao);
  return codigo == 1 ? stRetencao : codigo == 2 ? stSubstituicao : stNormal;
}

// IPM names municipalities by their TOM code: a TOM code of a municipality is read as its IBGE
// code, any other text as it stands.
std::string IpmMunicipio(const std::string& codigo) {
  if (codigo.empty() || codigo.size() > 4 || foundation::FiltrarDigitos(codigo) != codigo) return codigo;
  const std::string ibge = CodigoTOMParaIBGENFSe(codigo);
  return ibge == "-1" ? codigo : ibge;
}

// The text's position in the list, plus one, as a code text ("0" when absent from it).
template <size_t N>
std::string IpmCodigo(const std::array<std::string_view, N>& lista, const std::string& texto) {
  for (size_t i = 0; i < N; ++i) {
    if (lista[i] == texto) return std::to_string(i + 1);
  }
  return "0";
}

// Typed reads of the current group.
struct TCamposIpm {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency De(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DecimalDaLeitura(l, tipo, tag); }
  bool Grupo(const char* tag, int n, int item = 1) const { return !l.rExtrai(n, tag, "", item).empty(); }
};

// A date and a time joined by a blank, read with the program's settings; 0 when they do not read.
TDateTime IpmDataHora(const std::string& data, const std::string& hora) {
  TDateTime valor = 0;
  return rtl::TryStrToDateTime(data + " " + hora, valor, rtl::BrazilianFormatSettings()) ? valor : 0;
}

}  // namespace

bool TNFSeR::LerNfseLayoutIPM() {
  dfe::TLeitor& l = Leitor;
  const TCamposIpm c{l};
  TValores& v = NFSe.Servico.Valores;
  l.Grupo = l.Arquivo;
  VersaoXML = "1";
  if (!c.Grupo("nfse", 1)) return true;

  if (c.Grupo("rps", 2)) {
    NFSe.IdentificacaoRps.Numero = c.Str("nro_recibo_provisorio");
    NFSe.IdentificacaoRps.Serie = c.Str("serie_recibo_provisorio");
    NFSe.DataEmissaoRps = IpmDataHora(c.Str("data_emissao_recibo_provisorio"), c.Str("hora_emissao_recibo_provisorio"));
  }

  if (c.Grupo("nf", 2)) {
    NFSe.Numero = c.Str("numero");
    NFSe.CodigoVerificacao = c.Str("codigo_autenticidade");
    if (NFSe.Numero.empty()) {
      NFSe.Numero = c.Str("numero_nfse");
      NFSe.SeriePrestacao = c.Str("serie_nfse");
      NFSe.DataEmissao = IpmDataHora(c.Str("data_nfse"), c.Str("hora_nfse"));
    }
    const bool cancelada = c.Str("situacao") == "C";
    NFSe.Status = cancelada ? srCancelado : srNormal;
    NFSe.Cancelada = cancelada ? snSim : snNao;
    v.ValorServicos = c.De(tcDe2, "valor_total");
    v.DescontoIncondicionado = c.De(tcDe2, "valor_desconto");
    v.ValorIr = c.De(tcDe2, "valor_ir");
    v.ValorInss = c.De(tcDe2, "valor_inss");
    v.ValorCsll = c.De(tcDe2, "valor_contribuicao_social");
    v.ValorPis = c.De(tcDe2, "valor_pis");
    v.ValorCofins = c.De(tcDe2, "valor_cofins");
    NFSe.OutrasInformacoes = c.Str("observacao");
  }

  // The net value from the note's own totals, before the items' withheld ISS is summed.
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll +
                                          v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                          v.ValorIssRetido);

  if (c.Grupo("prestador", 2)) {
    NFSe.Prestador.Cnpj = c.Str("cpfcnpj");
    NFSe.PrestadorServico.IdentificacaoPrestador.Cnpj = foundation::CompletarAEsquerda(c.Str("cpfcnpj"), 14, U'0');
    NFSe.PrestadorServico.Endereco.CodigoMunicipio = IpmMunicipio(c.Str("cidade"));
  }

  if (c.Grupo("tomador", 2)) {
    TDadosTomador& t = NFSe.Tomador;
    // The document padded to a CNPJ for a company ("J"), else to a CPF.
    const int largura = c.Str("tipo") == "J" ? 14 : 11;
    t.IdentificacaoTomador.CpfCnpj = foundation::CompletarAEsquerda(c.Str("cpfcnpj"), largura, U'0');
    t.IdentificacaoTomador.InscricaoEstadual = c.Str("ie");
    t.RazaoSocial = c.Str("nome_razao_social");
    t.Endereco.Endereco = c.Str("logradouro");
    t.Endereco.Numero = c.Str("numero_residencia");
    t.Endereco.Complemento = c.Str("complemento");
    t.Endereco.Bairro = c.Str("bairro");
    t.Endereco.CodigoMunicipio = IpmMunicipio(c.Str("cidade"));
    t.Endereco.CEP = c.Str("cep");
    t.Contato.Email = c.Str("email");
    t.Contato.Telefone = c.Str("ddd_fone_comercial") + c.Str("fone_comercial");
  }

  if (c.Grupo("itens", 2)) {
    v.ValorIssRetido = 0;
    v.BaseCalculo = 0;
    v.ValorIss = 0;
    for (int i = 1; c.Grupo("lista", 3, i); ++i) {
      TItemServicoCollectionItem& item = *NFSe.Servico.ItemServico.New();
      const std::string tributa = c.Str("tributa_municipio_prestador");
      if (!tributa.empty() && IpmCodigo(kIpmTributaMunicipio, tributa) == "0")
        leitura::CampoInvalidoDaLeitura(l, "tributa_municipio_prestador", tributa);
      // Taxed in the provider's municipality is nature 1, in another one nature 2; without the flag
      // the note says neither.
      const std::string codigo = IpmCodigo(kIpmTributaMunicipio, tributa);
      NFSe.NaturezaOperacao = tributa.empty() ? no0 : codigo == "2" || codigo == "4" ? no2 : no1;
      NFSe.Servico.CodigoMunicipio = IpmMunicipio(c.Str("codigo_local_prestacao_servico"));
      const std::string situacao = c.Str("situacao_tributaria");
      item.ItemListaServico = foundation::CompletarAEsquerda(c.Str("codigo_item_lista_servico"), 4, U'0');
      item.TipoUnidade = leitura::CodigoDaLeitura(l, "unidade_codigo", TextoParaUnidadeNFSe);
      item.Quantidade = c.De(tcDe3, "unidade_quantidade");
      item.ValorUnitario = c.De(tcDe2, "unidade_valor_unitario");
      item.Descricao = c.Str("descritivo");
      item.Aliquota = leitura::DecimalDaLeitura(l, tcDe2, "aliquota_item_lista_servico");
      // The note's rate is its items' (the first one's where they differ): the DANFSe prints it.
      if (v.Aliquota == 0) v.Aliquota = item.Aliquota;
      item.ValorServicos = c.De(tcDe2, "valor_tributavel");
      item.ValorDeducoes = c.De(tcDe2, "valor_deducao");
      item.BaseCalculo = c.De(tcDe2, "valor_tributavel");
      item.ValorIss = item.BaseCalculo.ToDouble() * item.Aliquota / 100;
      v.ValorIssRetido += c.De(tcDe2, "valor_issrf");
      v.BaseCalculo += item.BaseCalculo;
      v.ValorIss += item.ValorIss;
      v.IssRetido = IpmRetencao(l, situacao);
    }
    // The layout describes the service in its items only: the note's description is theirs, one
    // line each, so the DANFSe shows what was provided.
    if (NFSe.Servico.Discriminacao.empty())
      for (const auto* item : NFSe.Servico.ItemServico)
        if (!item->Descricao.empty())
          NFSe.Servico.Discriminacao += (NFSe.Servico.Discriminacao.empty() ? "" : "\n") + item->Descricao;
  }
  return true;
}

}  // namespace orvo::nfse_legacy
