// The CONAM reader: a "Reg20Item" (else "CompNfse") with flat elements for the note, provider,
// values, taker and service, and the federal taxes in the "Reg30Item" list. Dates are written
// day first, read with the program's Brazilian settings.
#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_item_lista_servico.h"
#include "nfse_legacy/codes/pnfs_tab_servicos.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group.
struct TCamposConam {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency De(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  double Dbl(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
};

// The federal taxes of the "Reg30Item" list, by their code.
struct TConamTributo {
  std::string_view sigla;
  Currency TValores::*aliquota;
  Currency TValores::*valor;
};
inline constexpr TConamTributo kConamTributos[] = {
    {"IR", &TValores::AliquotaIr, &TValores::ValorIr},
    {"PIS", &TValores::AliquotaPis, &TValores::ValorPis},
    {"COFINS", &TValores::AliquotaCofins, &TValores::ValorCofins},
    {"CSLL", &TValores::AliquotaCsll, &TValores::ValorCsll},
    {"INSS", &TValores::AliquotaInss, &TValores::ValorInss},
};

std::string ConamMesAno(TDateTime data) {
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(data, ano, mes, dia);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02u/%04u", static_cast<unsigned>(mes), static_cast<unsigned>(ano));
  return texto;
}

}  // namespace

bool TNFSeR::LerNfseLayoutCONAM() {
  dfe::TLeitor& l = Leitor;
  const TCamposConam c{l};
  const rtl::TFormatSettings& formato = rtl::BrazilianFormatSettings();
  if (l.rExtrai(1, "Reg20Item").empty() && l.rExtrai(1, "CompNfse").empty()) return true;
  TValores& v = NFSe.Servico.Valores;

  NFSe.Numero = c.Str("NumNf");
  NFSe.SeriePrestacao = c.Str("SerNf");
  std::string emissao = c.Str("DtEmi");
  if (emissao.empty()) emissao = c.Str("DtEmiNf");
  if (!emissao.empty()) {
    NFSe.DataEmissao = rtl::StrToDate(emissao, formato);
    NFSe.Competencia = ConamMesAno(NFSe.DataEmissao);
  }
  NFSe.DataEmissaoRps = rtl::StrToDate(c.Str("DtEmiRps"), formato);
  TDateTime gerada = 0;
  NFSe.dhRecebimento = rtl::TryStrToDateTime(c.Str("DtHrGerNf"), gerada, formato) ? gerada : rtl::Now();
  NFSe.IdentificacaoRps.Numero = c.Str("NumRps");
  NFSe.IdentificacaoRps.Serie = c.Str("SerRps");
  NFSe.CodigoVerificacao = c.Str("CodVernf");
  const Currency issRetido = c.De("VlIssRet");
  NFSe.OptanteSimplesNacional = c.Str("TipoTribPre") == "SN" ? snSim : snNao;
  const std::string adesao = c.Str("DtAdeSN");
  if (!adesao.empty() && adesao != "/  /") NFSe.DataOptanteSimplesNacional = rtl::StrToDate(adesao, formato);

  TDadosPrestador& p = NFSe.PrestadorServico;
  p.RazaoSocial = c.Str("RazSocPre");
  p.IdentificacaoPrestador.Cnpj = c.Str("CpfCnpjPre");
  p.IdentificacaoPrestador.InscricaoEstadual = c.Str("IEPr");
  p.IdentificacaoPrestador.InscricaoMunicipal = c.Str("CodCadBic");
  p.Endereco.Endereco = c.Str("LogPre");
  p.Endereco.Numero = c.Str("NumEndPre");
  p.Endereco.Bairro = c.Str("BairroPre");
  p.Endereco.Complemento = c.Str("ComplEndPre");
  p.Endereco.xMunicipio = c.Str("MunPre");
  p.Endereco.CEP = c.Str("CepPre");
  p.Endereco.UF = c.Str("SiglaUFPre");

  NFSe.ValoresNfse.ValorLiquidoNfse = c.De("VlNFS");
  NFSe.ValoresNfse.Aliquota = c.Dbl("AlqIss");
  NFSe.ValoresNfse.ValorIss = c.De("VlIss");
  NFSe.ValoresNfse.BaseCalculo = c.De("VlBasCalc");
  v.BaseCalculo = c.De("VlBasCalc");
  v.ValorServicos = c.De("VlNFS");
  v.Aliquota = c.Dbl("AlqIss");
  v.ValorDeducoes = c.De("VlDed");
  v.JustificativaDeducao = c.Str("DiscrDed");
  // Withheld by the taker: no ISS to pay by the provider, and the nets lowered by it.
  if (issRetido > Currency(0)) {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = issRetido;
    v.ValorIss = 0;
    v.ValorLiquidoNfse = v.ValorServicos - issRetido;
    NFSe.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
  } else {
    v.IssRetido = stNormal;
    v.ValorIssRetido = 0;
    v.ValorIss = c.De("VlIss");
    v.ValorLiquidoNfse = c.De("VlNFS");
    NFSe.ValoresNfse.ValorLiquidoNfse = c.De("VlNFS");
  }

  TDadosTomador& t = NFSe.Tomador;
  t.RazaoSocial = c.Str("RazSocTom");
  t.IdentificacaoTomador.CpfCnpj = c.Str("CpfCnpjTom");
  t.Endereco.Endereco = c.Str("LogTom");
  t.Endereco.Numero = c.Str("NumEndTom");
  t.Endereco.Complemento = c.Str("ComplEndTom");
  t.Endereco.Bairro = c.Str("BairroTom");
  t.Endereco.xMunicipio = c.Str("MunTom");
  t.Endereco.UF = c.Str("SiglaUFTom");
  t.Endereco.CEP = c.Str("CepTom");

  NFSe.Servico.ItemListaServico = c.Str("CodSrv");
  const std::string digitos = foundation::FiltrarDigitos(NFSe.Servico.ItemListaServico);
  NFSe.Servico.xItemListaServico =
      TabServicosExt ? DescricaoTabServicosNFSe(digitos) : ItemListaServicoParaDescricao(digitos);
  NFSe.Servico.Discriminacao = c.Str("DiscrSrv");
  NFSe.Situacao = c.Str("SitNf");
  NFSe.MotivoCancelamento = c.Str("MotivoCncNf");

  if (!l.rExtrai(1, "Reg30").empty()) {
    for (int i = 1; !l.rExtrai(1, "Reg30Item", "", i).empty(); ++i) {
      const std::string sigla = c.Str("TributoSigla");
      for (const TConamTributo& tributo : kConamTributos) {
        if (tributo.sigla != sigla) continue;
        v.*tributo.aliquota = c.De("TributoAliquota");
        v.*tributo.valor = c.De("TributoValor");
      }
    }
  }

  NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
  return true;
}

}  // namespace orvo::nfse_legacy
