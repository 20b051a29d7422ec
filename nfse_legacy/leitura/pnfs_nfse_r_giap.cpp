// The Giap reader: a "notaFiscal" with "dadosPrestador", "dadosServico" (the provider's
// address), "dadosTomador" and "detalheServico" holding one "item"; ISS, net value and base are
// worked out from the values read.
#include <cstdio>
#include <string>

#include "foundation/util_strings.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group.
struct TCamposGiap {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency De(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  double Dbl(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe3, tag); }
  bool Grupo(const char* tag, int n) const { return !l.rExtrai(n, tag).empty(); }
};

// The month and year of a date as "mm/yyyy" ("12/1899" for the zero date).
std::string GiapMesAno(TDateTime data) {
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(data, ano, mes, dia);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02u/%04u", static_cast<unsigned>(mes), static_cast<unsigned>(ano));
  return texto;
}

}  // namespace

bool TNFSeR::LerNfseLayoutGiap() {
  dfe::TLeitor& l = Leitor;
  const TCamposGiap c{l};
  TValores& v = NFSe.Servico.Valores;
  l.Grupo = l.Arquivo;
  VersaoXML = "1";
  if (!c.Grupo("notaFiscal", 1)) return false;

  if (c.Grupo("dadosPrestador", 2)) {
    const TDateTime emissao = leitura::DataDaLeitura(l, tcDatVcto, "dataEmissao");
    NFSe.DataEmissao = emissao;
    NFSe.DataEmissaoRps = emissao;
    NFSe.Competencia = GiapMesAno(emissao);
    NFSe.Numero = c.Str("numeroNota");
    NFSe.IdentificacaoRps.Numero = c.Str("numeroRps");
    NFSe.IdentificacaoRps.Serie.clear();
    NFSe.IdentificacaoRps.Tipo = trRPS;
    NFSe.Status = srNormal;
    NFSe.Cancelada = snNao;
    NFSe.CodigoVerificacao = c.Str("codigoVerificacao");
    NFSe.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = c.Str("im");
  }
  NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.Numero);

  if (c.Grupo("dadosServico", 2)) {
    TDadosPrestador& p = NFSe.PrestadorServico;
    p.IdentificacaoPrestador.Cnpj.clear();
    p.RazaoSocial.clear();
    p.Endereco.Endereco = c.Str("logradouro");
    p.Endereco.Numero = c.Str("numero");
    p.Endereco.Bairro = c.Str("bairro");
    p.Endereco.Complemento = c.Str("complemento");
    p.Endereco.xMunicipio = c.Str("cidade");
    p.Endereco.UF = c.Str("uf");
    p.Endereco.xPais = c.Str("pais");
    p.Endereco.CEP = c.Str("cep");
    // The layout has no phone for the provider: none is made up from the street number.
    p.Contato.Telefone.clear();
  }

  if (c.Grupo("dadosTomador", 2)) {
    TDadosTomador& t = NFSe.Tomador;
    // The taker's registrations where the note gives them (other systems' Giap documents do).
    t.IdentificacaoTomador.InscricaoMunicipal = c.Str("im");
    t.IdentificacaoTomador.CpfCnpj = c.Str("documento");
    t.IdentificacaoTomador.InscricaoEstadual = c.Str("ie");
    t.RazaoSocial = c.Str("nomeTomador");
    t.Endereco.TipoLogradouro.clear();
    t.Endereco.Endereco = c.Str("logradouro");
    t.Endereco.Numero = c.Str("numero");
    t.Endereco.Complemento = c.Str("complemento");
    t.Endereco.TipoBairro.clear();
    t.Endereco.Bairro = c.Str("bairro");
    t.Endereco.CodigoMunicipio = "0";
    t.Endereco.xMunicipio = c.Str("cidade");
    t.Endereco.UF = c.Str("uf");
    t.Endereco.CEP = c.Str("cep");
    t.Contato.Email = c.Str("email");
    t.Contato.Telefone.clear();
  }

  std::string retido;
  if (c.Grupo("detalheServico", 2)) {
    v.Aliquota = c.Dbl("Aliquota");
    v.ValorPis = c.De("pisPasep");
    v.ValorCofins = c.De("cofins");
    v.ValorInss = c.De("inss");
    v.ValorIr = c.De("ir");
    v.ValorCsll = c.De("csll");
    // Giap's layout carries the withholding as its code ("1" withheld, "0" not), the ISS itself
    // being what is withheld; a note written with the amount there reads as before.
    retido = rtl::Trim(c.Str("issRetido"));
    if (retido != "0" && retido != "1") v.ValorIssRetido = c.De("issRetido");
    v.ValorDeducoes = c.De("deducaoMaterial");
    v.DescontoIncondicionado = c.De("descontoIncondicional");
    v.IssRetido = v.ValorIssRetido > Currency(0) || retido == "1" ? stRetencao : stNormal;
    v.AliquotaPis = 0;
    v.AliquotaCofins = 0;
    v.AliquotaInss = 0;
    v.AliquotaIr = 0;
    v.AliquotaCsll = 0;
    NFSe.OutrasInformacoes = c.Str("obs");
    if (c.Grupo("item", 3)) {
      NFSe.Servico.CodigoCnae = c.Str("cnae");
      NFSe.Servico.ItemListaServico = c.Str("codigo");
      NFSe.Servico.Discriminacao = c.Str("descricao");
      v.Aliquota = c.Dbl("aliquota");
      v.ValorServicos = c.De("valor");
    }
  }

  v.ValorIss = v.ValorServicos.ToDouble() * v.Aliquota / 100;
  if (retido == "1") v.ValorIssRetido = v.ValorIss;
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  v.BaseCalculo = v.ValorLiquidoNfse;
  return true;
}

}  // namespace orvo::nfse_legacy
