// nfse/abrasf/nfse_r_abrasf_v1_ini.cpp — reading the note's INI form into an ABRASF 1.00 note: one
// hook per section, in a fixed order, each a table of keys of the INI form
// (nfse/internal/nfse_ini_campos.h). The values are taken as written: no withholding, net value
// or total is computed and the rate is not made a percentage; the note is not cleared first.
#include <stdexcept>

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_ini.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "platform/rtl/ini_form_lookup.h"

namespace orvo::nfse {

using namespace ini;

namespace {

using ProvV1 = IOrvoNFSeXProvider;

}  // namespace

bool TNFSeR_ABRASFv1::LerIni() {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(Arquivo, ini);
  LerSecaoIdentificacaoNFSe(ini);
  LerSecaoIdentificacaoRps(ini);
  LerSecaoRpsSubstituido(ini);
  LerSecaoNFSeCancelamento(ini);
  LerSecaoPrestador(ini);
  LerSecaoTomador(ini);
  LerSecaoIntermediario(ini);
  LerSecaoConstrucaoCivil(ini);
  LerSecaoServico(ini);
  LerSecaoItens(ini);
  LerSecaoValores(ini);
  LerSecaoCondicaoPagamento(ini);
  LerSecaoOrgaoGerador(ini);
  LerSecaoParcelas(ini);
  LerSecaoIBSCBSDPS(ini, NFSe->IBSCBS);
  LerSecaoIBSCBSNfse(ini, NFSe->infNFSe.IBSCBS);
  return true;
}

void TNFSeR_ABRASFv1::LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerIdentificacaoNFSe(AINIRec, *NFSe);
}

void TNFSeR_ABRASFv1::LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec) {
  TNFSe& n = *NFSe;
  ProvV1& p = Owner();
  const std::string quebra = p.ConfigGeral().QuebradeLinha;
  // Read whether the section is there or not: a missing one empties the RPS fields.
  LerSecaoDoIni(AINIRec, "IdentificacaoRps",
             {
                 ini::Texto("Numero", n.IdentificacaoRps.Numero, Lado::Leitura),
                 ini::Texto("Serie", n.IdentificacaoRps.Serie, Lado::Leitura),
                 CodigoProvedor("Tipo", n.IdentificacaoRps.Tipo, p, &ProvV1::TipoRPSToStr, &ProvV1::StrToTipoRPS, {},
                                Lado::Leitura),
                 ini::DataHora("DataEmissao", n.DataEmissao, FormaData::Flexivel, Leitura::Sempre, Lado::Leitura),
                 ini::DataHora("DataEmissaoRps", n.DataEmissaoRps, FormaData::Flexivel, Leitura::Sempre,
                               Lado::Leitura),
                 LidoPor("NaturezaOperacao",
                              [&n](const std::string* v) {
                                n.NaturezaOperacao = StrParaNaturezaOperacao(v ? *v : std::string());
                              }),
                 CodigoProvedor("Status", n.StatusRps, p, &ProvV1::StatusRPSToStr, &ProvV1::StrToStatusRPS, {},
                                Lado::Leitura),
                 LidoPor("OutrasInformacoes",
                              [&n, quebra](const std::string* v) {
                                n.OutrasInformacoes =
                                    foundation::SubstituirTextoRapido(v ? *v : std::string(), quebra, "\r\n");
                              }),
                 ini::Texto("TipoRecolhimento", n.TipoRecolhimento, Lado::Leitura),
                 ini::Data("Competencia", n.Competencia, FormaData::Flexivel, Leitura::Sempre, Lado::Leitura),
                 ini::Texto("InformacoesComplementares", n.InformacoesComplementares, Lado::Leitura),
             });
}

void TNFSeR_ABRASFv1::LerSecaoRpsSubstituido(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerRpsSubstituido(AINIRec, *NFSe, Owner());
}

void TNFSeR_ABRASFv1::LerSecaoNFSeCancelamento(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerNFSeCancelamento(AINIRec, *NFSe);
}

void TNFSeR_ABRASFv1::LerSecaoPrestador(const rtl::TMemIniFile& AINIRec) {
  TNFSe& n = *NFSe;
  ProvV1& p = Owner();
  // The note's INI writer names the document "CNPJCPF" and the regime "RegimeEspTrib": both are
  // read when the shorter key is missing, so a written note keeps them.
  LerSecaoDoIniSeHouver(
      AINIRec, "Prestador",
      {
          ComAlternativas(CodigoProvedor("Regime", n.RegimeEspecialTributacao, p,
                                         &ProvV1::RegimeEspecialTributacaoToStr,
                                         &ProvV1::StrToRegimeEspecialTributacao, {}, Lado::Leitura),
                          {"RegimeEspTrib"}),
          CodigoProvedor("OptanteSN", n.OptanteSimplesNacional, p, &ProvV1::SimNaoToStr, &ProvV1::StrToSimNao, {},
                         Lado::Leitura),
          CodigoProvedor("IncentivadorCultural", n.IncentivadorCultural, p, &ProvV1::SimNaoToStr,
                         &ProvV1::StrToSimNao, {}, Lado::Leitura),
          LidoPor("RegimeApuracaoSN",
                       [&n](const std::string* v) {
                         bool ok = false;
                         if (v && !v->empty()) n.RegimeApuracaoSN = StrParaRegimeApuracaoSN(ok, *v);
                       }),
          LidoPor("opSimpNac",
                       [&n](const std::string* v) {
                         bool ok = false;
                         if (v && !v->empty()) n.OptanteSN = StrParaOptanteSN(ok, *v);
                       }),
          ComAlternativas(ini::Texto("CNPJ", n.Prestador.IdentificacaoPrestador.CpfCnpj, Lado::Leitura),
                          {"CNPJCPF"}),
          ini::Texto("InscricaoMunicipal", n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, Lado::Leitura),
      });
}

void TNFSeR_ABRASFv1::LerSecaoTomador(const rtl::TMemIniFile& AINIRec) {
  TDadosTomador& t = NFSe->Tomador;
  LerSecaoDoIniSeHouver(AINIRec, "Tomador",
                     {
                         ini::Texto("CNPJCPF", t.IdentificacaoTomador.CpfCnpj, Lado::Leitura),
                         ini::Texto("InscricaoMunicipal", t.IdentificacaoTomador.InscricaoMunicipal, Lado::Leitura),
                         ini::Texto("InscricaoEstadual", t.IdentificacaoTomador.InscricaoEstadual, Lado::Leitura),
                         ini::Texto("RazaoSocial", t.RazaoSocial, Lado::Leitura),
                         ini::Texto("Logradouro", t.Endereco.Endereco, Lado::Leitura),
                         ini::Texto("Numero", t.Endereco.Numero, Lado::Leitura),
                         ini::Texto("Complemento", t.Endereco.Complemento, Lado::Leitura),
                         ini::Texto("Bairro", t.Endereco.Bairro, Lado::Leitura),
                         ini::Texto("CodigoMunicipio", t.Endereco.CodigoMunicipio, Lado::Leitura),
                         ini::Texto("xMunicipio", t.Endereco.xMunicipio, Lado::Leitura),
                         ini::Texto("UF", t.Endereco.UF, Lado::Leitura),
                         ini::Texto("CEP", t.Endereco.CEP, Lado::Leitura),
                         ini::Inteiro("CodigoPais", t.Endereco.CodigoPais, Lado::Leitura),
                         ini::Texto("Telefone", t.Contato.Telefone, Lado::Leitura),
                         ini::Texto("Email", t.Contato.Email, Lado::Leitura),
                     });
}

void TNFSeR_ABRASFv1::LerSecaoIntermediario(const rtl::TMemIniFile& AINIRec) {
  TDadosIntermediario& i = NFSe->Intermediario;
  LerSecaoDoIniSeHouver(AINIRec, "Intermediario",
                     {
                         ini::Texto("CNPJCPF", i.Identificacao.CpfCnpj, Lado::Leitura),
                         ini::Texto("InscricaoMunicipal", i.Identificacao.InscricaoMunicipal, Lado::Leitura),
                         ini::Texto("RazaoSocial", i.RazaoSocial, Lado::Leitura),
                     });
}

void TNFSeR_ABRASFv1::LerSecaoConstrucaoCivil(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerConstrucaoCivil(AINIRec, *NFSe);
}

void TNFSeR_ABRASFv1::LerSecaoServico(const rtl::TMemIniFile& AINIRec) {
  TDadosServico& s = NFSe->Servico;
  const std::string quebra = Owner().ConfigGeral().QuebradeLinha;
  LerSecaoDoIniSeHouver(AINIRec, "Servico",
                     {
                         ini::Texto("ItemListaServico", s.ItemListaServico, Lado::Leitura),
                         ini::Texto("xItemListaServico", s.xItemListaServico, Lado::Leitura),
                         ini::Texto("cTribNac", s.CodigoServicoNacional, Lado::Leitura),
                         ini::Texto("CodigoCnae", s.CodigoCnae, Lado::Leitura),
                         ini::Texto("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio, Lado::Leitura),
                         LidoPor("Discriminacao",
                                      [&s, quebra](const std::string* v) {
                                        s.Discriminacao =
                                            foundation::TrocarQuebrasDeLinha(v ? *v : std::string(), quebra);
                                      }),
                         ini::Texto("CodigoMunicipio", s.CodigoMunicipio, Lado::Leitura),
                         ini::Texto("CodigoNBS", s.CodigoNBS, Lado::Leitura),
                         ini::Texto("cClassTrib", s.cClassTrib, Lado::Leitura),
                         ini::Texto("INDOP", s.INDOP, Lado::Leitura),
                     });
}

void TNFSeR_ABRASFv1::LerSecaoItens(const rtl::TMemIniFile& AINIRec) {
  const std::string quebra = Owner().ConfigGeral().QuebradeLinha;
  // Numbered from 1; the first missing number ends the list.
  for (int i = 1; i <= 999; ++i) {
    const std::string secao = "Itens" + foundation::NumeroComZeros(i, 3);
    if (!AINIRec.SectionExists(secao)) return;
    TItemServicoCollectionItem& item = *NFSe->Servico.ItemServico.New();
    LerSecaoDoIni(AINIRec, secao,
               {
                   LidoPor("Descricao",
                                [&item, quebra](const std::string* v) {
                                  item.Descricao = foundation::TrocarQuebrasDeLinha(v ? *v : std::string(), quebra);
                                }),
                   ini::Texto("ItemListaServico", item.ItemListaServico, Lado::Leitura),
                   ini::Texto("xItemListaServico", item.xItemListaServico, Lado::Leitura),
                   ini::Numero("Quantidade", item.Quantidade, Lado::Leitura),
                   ini::Numero("ValorUnitario", item.ValorUnitario, Lado::Leitura),
                   ini::Numero("ValorIss", item.ValorISS, Lado::Leitura),
                   ini::Numero("Aliquota", item.Aliquota, Lado::Leitura),
                   ini::Numero("BaseCalculo", item.BaseCalculo, Lado::Leitura),
                   ini::Numero("ValorTotal", item.ValorTotal, Lado::Leitura),
               });
  }
}

void TNFSeR_ABRASFv1::LerSecaoValores(const rtl::TMemIniFile& AINIRec) {
  TValores& v = NFSe->Servico.Valores;
  ProvV1& p = Owner();
  LerSecaoDoIniSeHouver(AINIRec, "Valores",
                     {
                         ini::Numero("ValorServicos", v.ValorServicos, Lado::Leitura),
                         ini::Numero("ValorDeducoes", v.ValorDeducoes, Lado::Leitura),
                         ini::Numero("ValorTotalRecebido", v.ValorTotalRecebido, Lado::Leitura),
                         ini::Numero("ValorPis", v.ValorPis, Lado::Leitura),
                         ini::Numero("ValorCofins", v.ValorCofins, Lado::Leitura),
                         ini::Numero("ValorInss", v.ValorInss, Lado::Leitura),
                         ini::Numero("ValorIr", v.ValorIr, Lado::Leitura),
                         ini::Numero("ValorCsll", v.ValorCsll, Lado::Leitura),
                         CodigoProvedor("ISSRetido", v.IssRetido, p, &ProvV1::SituacaoTributariaToStr,
                                        &ProvV1::StrToSituacaoTributaria, {}, Lado::Leitura),
                         ini::Numero("ValorIss", v.ValorIss, Lado::Leitura),
                         ini::Numero("ValorIssRetido", v.ValorIssRetido, Lado::Leitura),
                         ini::Numero("OutrasRetencoes", v.OutrasRetencoes, Lado::Leitura),
                         ini::Numero("BaseCalculo", v.BaseCalculo, Lado::Leitura),
                         ini::Numero("Aliquota", v.Aliquota, Lado::Leitura),
                         ini::Numero("ValorLiquidoNfse", v.ValorLiquidoNfse, Lado::Leitura),
                         ini::Numero("DescontoIncondicionado", v.DescontoIncondicionado, Lado::Leitura),
                         ini::Numero("DescontoCondicionado", v.DescontoCondicionado, Lado::Leitura),
                     });
}

void TNFSeR_ABRASFv1::LerSecaoOrgaoGerador(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerOrgaoGerador(AINIRec, *NFSe);
}

void TNFSeR_ABRASFv1::LerSecaoCondicaoPagamento(const rtl::TMemIniFile& /*AINIRec*/) {}
void TNFSeR_ABRASFv1::LerSecaoParcelas(const rtl::TMemIniFile& /*AINIRec*/) {}

}  // namespace orvo::nfse
