// The Tecnos writer and reader: the declaration in its extra level with Tecnos's service data, the
// foreign-trade, construction-work and IBS/CBS groups, the tax burden with a decimal point
// whatever the number settings, the text with markup and line breaks, the returned NFS-e with and
// without its "tcCompNfse" level, and the alerts of bad values.
#include <gtest/gtest.h>

#include <functional>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/tecnos/nfse_provider_tecnos.h"
#include "nfse/providers/tecnos/nfse_tecnos_test_support.h"
#include "nfse/providers/tecnos/nfse_w_tecnos.h"
#include "platform/rtl/format_settings.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace tecnos_rps {

class RpsTecnos : public ::testing::Test {
 protected:
  TOrvoNFSeProviderTecnos201& Provedor() {
    if (!nfse.Provider()) {
      nfse.Configuracoes().Arquivos().Salvar = false;
      nfse.Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
      nfse.SetProvedor(TnfseProvedor::proTecnos, TVersaoNFSe::ve201);
    }
    return dynamic_cast<TOrvoNFSeProviderTecnos201&>(*nfse.Provider());
  }
  // The RPS of the note as the Tecnos writer writes it; its alerts into `alertas`.
  std::string Rps(TNFSe& nota) {
    std::string xml;
    alertas.clear();
    Provedor().GerarXml(nota, xml, alertas);
    return xml;
  }
  // A filled note changed by the adjustment, written.
  std::string RpsCom(const std::function<void(TNFSe&)>& ajuste) {
    TNFSe nota;
    PreencherNotaTecnos(nota);
    ajuste(nota);
    return Rps(nota);
  }
  // The note read from the text.
  TNFSe Ler(const std::string& xml) {
    TNFSe nota;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_TRUE(Provedor().LerXML(xml, nota, tipo, tratado));
    return nota;
  }
  static bool Tem(const std::string& xml, const std::string& trecho) { return xml.find(trecho) != std::string::npos; }

  TOrvoNFSeX nfse;
  std::string alertas;
};

// ---- The whole document ----------------------------------------------------------------------------

// A fully filled note (foreign trade, construction work with its address, IBS/CBS values, an
// intermediary) of provider "12.345.678/0001-95" and RPS "7", byte for byte.
TEST_F(RpsTecnos, AFullyFilledNote) {
  TNFSe nota;
  PreencherNotaTecnos(nota);
  nota.Prestador.IdentificacaoPrestador.CpfCnpj = "12.345.678/0001-95";
  nota.IdentificacaoRps.Numero = "7";
  const std::string id = "1" "12345678000195" "000000000000000" "7";
  const std::string esperado =
      "<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><tcDeclaracaoPrestacaoServico>"
      "<InfDeclaracaoPrestacaoServico xmlns=\"http://www.abrasf.org.br/nfse.xsd\" Id=\"" + id + "\">"
      "<Rps><IdentificacaoRps><Numero>7</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps>"
      "<DataEmissao>2026-12-14T10:30:00</DataEmissao><Status>1</Status></Rps>"
      "<Competencia>2026-12-01T00:00:00</Competencia>"
      "<Servico><tcDadosServico><Valores><BaseCalculoCRS>0.00</BaseCalculoCRS><IrrfIndenizacao>0.00</IrrfIndenizacao>"
      "<ValorServicos>1000.00</ValorServicos><ValorDeducoes>7.50</ValorDeducoes><ValorPis>6.50</ValorPis>"
      "<ValorCofins>30.00</ValorCofins><ValorInss>11.00</ValorInss><ValorIr>15.00</ValorIr><ValorCsll>10.00</ValorCsll>"
      "<OutrasRetencoes>1.00</OutrasRetencoes><ValorIss>20.00</ValorIss><Aliquota>2.00</Aliquota>"
      "<DescontoIncondicionado>5.00</DescontoIncondicionado><DescontoCondicionado>2.00</DescontoCondicionado>"
      "<IbsMunicipal>0.50</IbsMunicipal><ValorIbsMunicipal>5.00</ValorIbsMunicipal><IbsEstadual>0.10</IbsEstadual>"
      "<ValorIbsEstadual>1.00</ValorIbsEstadual><Cbs>0.90</Cbs><ValorCbs>9.00</ValorCbs></Valores>"
      "<IssRetido>2</IssRetido><ResponsavelRetencao>2</ResponsavelRetencao><ItemListaServico>1.07</ItemListaServico>"
      "<CodigoCnae>6201501</CodigoCnae><CodigoTributacaoMunicipio>010700</CodigoTributacaoMunicipio>"
      "<Discriminacao>Suporte tecnico;Dezembro</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
      "<CodigoPais>1058</CodigoPais><ExigibilidadeISS>1</ExigibilidadeISS>"
      "<MunicipioIncidencia>3550308</MunicipioIncidencia><NumeroProcesso>123/2026</NumeroProcesso>"
      "<xPed>PED-77</xPed><nItemPed>3</nItemPed><CodigoNBS>115021000</CodigoNBS>"
      "<CodigoServicoNacional>010701</CodigoServicoNacional>"
      "<ComercioExterior><ModoPrestacao>1</ModoPrestacao><VinculoPrestacao>0</VinculoPrestacao>"
      "<TipoMoeda>220</TipoMoeda><ValorServicoMoeda>180.50</ValorServicoMoeda>"
      "<MecanismoApoioPrestador>01</MecanismoApoioPrestador><MecanismoApoioTomador>01</MecanismoApoioTomador>"
      "<MovimentacaoTemporariaBens>1</MovimentacaoTemporariaBens>"
      "<NumeroDeclaracaoImportacao>DI123</NumeroDeclaracaoImportacao><EnviarMdic>1</EnviarMdic></ComercioExterior>"
      "</tcDadosServico></Servico>"
      "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><RazaoSocial>Oficina de Sistemas Ltda</RazaoSocial>"
      "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
      "<Tomador><IdentificacaoTomador><CpfCnpj><Cpf>11144477735</Cpf></CpfCnpj>"
      "<InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoTomador><RazaoSocial>Maria da Silva</RazaoSocial>"
      "<Endereco><Endereco>Avenida Paulista</Endereco><Numero>1000</Numero><Complemento>Sala 5</Complemento>"
      "<Bairro>Bela Vista</Bairro><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf><CodigoPais>1058</CodigoPais>"
      "<Cep>01310100</Cep></Endereco><Contato><Telefone>1133334444</Telefone><Email>maria@exemplo.com.br</Email>"
      "</Contato></Tomador>"
      "<DataFatoGerador>2026-12-10T00:00:00</DataFatoGerador>"
      "<Intermediario><IdentificacaoIntermediario><CpfCnpj><Cnpj>11444777000161</Cnpj></CpfCnpj>"
      "<InscricaoMunicipal>5555</InscricaoMunicipal></IdentificacaoIntermediario>"
      "<RazaoSocial>Agencia Intermediaria SA</RazaoSocial></Intermediario>"
      "<ConstrucaoCivil><LocalConstrucao>Lote 4 Quadra B</LocalConstrucao><CodigoObra>OBRA1</CodigoObra>"
      "<Art>ART9</Art><ReformaCivil>2</ReformaCivil><Cib>4455</Cib><EstadoObra>RS</EstadoObra>"
      "<CidadeObra>4301008</CidadeObra><EnderecoObra>Rua da Obra</EnderecoObra><NumeroObra>120</NumeroObra>"
      "<BairroObra>Centro</BairroObra><CepObra>95900000</CepObra><ComplementoObra>Fundos</ComplementoObra>"
      "</ConstrucaoCivil>"
      "<RegimeEspecialTributacao>1</RegimeEspecialTributacao><NaturezaOperacao>1</NaturezaOperacao>"
      "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
      "<PercentualCargaTributaria>12.5</PercentualCargaTributaria><ValorCargaTributaria>125</ValorCargaTributaria>"
      "<PercentualCargaTributariaMunicipal>2</PercentualCargaTributariaMunicipal>"
      "<ValorCargaTributariaMunicipal>20</ValorCargaTributariaMunicipal>"
      "<PercentualCargaTributariaEstadual>0</PercentualCargaTributariaEstadual>"
      "<ValorCargaTributariaEstadual>0</ValorCargaTributariaEstadual>"
      "<OutrasInformacoes>Pedido 56</OutrasInformacoes><TipoNota>1</TipoNota><SiglaUF>RS</SiglaUF>"
      "<IdCidade>3550308</IdCidade><EspecieDocumento>1</EspecieDocumento><SerieTalonario>2</SerieTalonario>"
      "<FormaPagamento>3</FormaPagamento><NumeroParcelas>1</NumeroParcelas>"
      "</InfDeclaracaoPrestacaoServico></tcDeclaracaoPrestacaoServico></Rps>\n";
  const std::string rps = Rps(nota);
  EXPECT_EQ(rps, esperado);
  EXPECT_EQ(nota.InfID.ID, id);
  // The dates Tecnos writes with their time raise no size alert.
  for (const char* data : {"Competencia", "DataFatoGerador"}) EXPECT_FALSE(Tem(alertas, data)) << alertas;
  EXPECT_TRUE(XmlBemFormado(rps));
}

// ---- Groups by their conditions -------------------------------------------------------------------

TEST_F(RpsTecnos, TheGroupsByTheirConditions) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> tem, naoTem;
  };
  const Caso casos[] = {
      {"a service in Brazil", [](TNFSe& n) { n.Servico.CodigoPais = 1058; },
       {"<CodigoPais>1058</CodigoPais><ExigibilidadeISS>"}, {"CodigoPaisPrestacao"}},
      {"a service abroad", [](TNFSe& n) { n.Servico.CodigoPais = 2496; },
       {"<CodigoPais>2496</CodigoPais><CodigoPaisPrestacao>2496</CodigoPaisPrestacao><ExigibilidadeISS>"}, {}},
      {"no foreign currency", [](TNFSe& n) { n.Servico.comExt.tpMoeda = 0; }, {}, {"ComercioExterior"}},
      {"a currency code below 100", [](TNFSe& n) { n.Servico.comExt.tpMoeda = 5; }, {"<TipoMoeda>005</TipoMoeda>"}, {}},
      {"only the place of the work",
       [](TNFSe& n) {
         n.ConstrucaoCivil = TDadosConstrucaoCivil{};
         n.ConstrucaoCivil.LocalConstrucao = "Lote 4";
       },
       {"<ConstrucaoCivil><LocalConstrucao>Lote 4</LocalConstrucao><CodigoObra></CodigoObra><Art></Art>"}, {}},
      {"the three key texts blank",
       [](TNFSe& n) {
         n.ConstrucaoCivil.LocalConstrucao = "  ";
         n.ConstrucaoCivil.CodigoObra = "";
         n.ConstrucaoCivil.Art = " ";
       },
       {}, {"ConstrucaoCivil"}},
      {"all IBS/CBS values zero", [](TNFSe& n) { n.IBSCBS.valores = Tvalorestrib{}; }, {},
       {"Ibs", "Cbs"}},
      {"one IBS/CBS value",
       [](TNFSe& n) {
         n.IBSCBS.valores = Tvalorestrib{};
         n.IBSCBS.valores.ValorCbs = 9;
       },
       {"<DescontoCondicionado>2.00</DescontoCondicionado><ValorCbs>9.00</ValorCbs></Valores>"},
       {"Ibs", "<Cbs>"}},
      {"a taker with only a postal code",
       [](TNFSe& n) {
         n.Tomador.Endereco = TEndereco{};
         n.Tomador.Endereco.CEP = "95900-000";
       },
       {"<Endereco><Complemento></Complemento><CodigoPais>0000</CodigoPais><Cep>95900000</Cep></Endereco>"}, {}},
      {"a taker without address", [](TNFSe& n) { n.Tomador.Endereco = TEndereco{}; }, {}, {"<Endereco>"}},
      {"the provider without municipality", [](TNFSe& n) { n.Prestador.Endereco.CodigoMunicipio.clear(); n.Servico.CodigoMunicipio = "4301008"; },
       {"<IdCidade>4301008</IdCidade>"}, {}},
      {"a tax burden of zero", [](TNFSe& n) { n.PercentualCargaTributaria = 0; },
       {"<PercentualCargaTributaria>0</PercentualCargaTributaria>"}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string rps = RpsCom(c.ajuste);
    for (const std::string& t : c.tem) EXPECT_TRUE(Tem(rps, t)) << t << "\n" << rps;
    for (const std::string& t : c.naoTem) EXPECT_FALSE(Tem(rps, t)) << t << "\n" << rps;
  }
}

// The tax burden is a number the service reads: "." whatever the program's number settings, the
// shortest text of the value.
TEST_F(RpsTecnos, TheTaxBurdenAlwaysWithADecimalPoint) {
  rtl::TFormatSettings& ajustes = rtl::FormatSettings();
  const char separador = ajustes.DecimalSeparator;
  for (const char decimal : {',', '.'}) {
    ajustes.DecimalSeparator = decimal;
    for (const auto& [valor, texto] : std::vector<std::pair<double, std::string>>{
             {0, "0"}, {12.5, "12.5"}, {3.25, "3.25"}, {1234567.5, "1234567.5"}}) {
      SCOPED_TRACE(texto);
      const std::string rps = RpsCom([v = valor](TNFSe& n) { n.ValorCargaTributaria = v; });
      EXPECT_TRUE(Tem(rps, "<ValorCargaTributaria>" + texto + "</ValorCargaTributaria>")) << rps;
    }
  }
  ajustes.DecimalSeparator = separador;
}

// "&", "<" and a line break in the description and the other information: escaped once, the
// break as the provider's line-break text, read back as CR LF.
TEST_F(RpsTecnos, MarkupAndLineBreaksInTheTexts) {
  const std::string rps = RpsCom([](TNFSe& n) {
    n.Servico.Discriminacao = "Suporte A & B <urgente>\r\nDezembro";
    n.OutrasInformacoes = "Pedido <56> & 57\r\nEntrega";
  });
  EXPECT_TRUE(Tem(rps, "<Discriminacao>Suporte A &amp; B &lt;urgente&gt;;Dezembro</Discriminacao>")) << rps;
  EXPECT_TRUE(Tem(rps, "<OutrasInformacoes>Pedido &lt;56&gt; &amp; 57;Entrega</OutrasInformacoes>")) << rps;
  ASSERT_TRUE(XmlBemFormado(rps));
  const TNFSe lida = Ler(rps);
  EXPECT_EQ(lida.Servico.Discriminacao, "Suporte A & B <urgente>\r\nDezembro");
  EXPECT_EQ(lida.OutrasInformacoes, "Pedido <56> & 57\r\nEntrega");
}

// Values too long and required values missing only add alerts; the elements are still written.
TEST_F(RpsTecnos, BadValuesOnlyAddAlerts) {
  std::string rps;
  ASSERT_NO_THROW(rps = RpsCom([](TNFSe& n) {
    n.ConstrucaoCivil.Endereco.Bairro = std::string(61, 'B');
    n.ConstrucaoCivil.Endereco.UF.clear();
    n.Servico.NumeroProcesso.clear();
  }));
  EXPECT_TRUE(Tem(rps, "<BairroObra>" + std::string(61, 'B') + "</BairroObra>"));
  EXPECT_TRUE(Tem(rps, "<EstadoObra></EstadoObra>"));
  EXPECT_TRUE(Tem(rps, "<NumeroProcesso></NumeroProcesso>"));
  EXPECT_TRUE(Tem(alertas, "BairroObra")) << alertas;
  EXPECT_TRUE(Tem(alertas, "Tamanho maior que o máximo permitido")) << alertas;
  EXPECT_TRUE(Tem(alertas, std::string(61, 'B'))) << alertas;
  EXPECT_TRUE(Tem(alertas, "Nenhum valor informado")) << alertas;
}

// The work's number is a whole number in the layout: a blank one goes as 0; a text that is none
// is refused naming the form's key, where it went as 0.
TEST_F(RpsTecnos, TheWorksNumberIsAWholeNumberOrRefused) {
  const struct {
    const char* numero;
    const char* elemento;
    const char* erro;
  } casos[] = {
      {"120", "<NumeroObra>120</NumeroObra>", ""},
      {" 7 ", "<NumeroObra>7</NumeroObra>", ""},
      {"", "<NumeroObra>0</NumeroObra>", ""},
      {"S/N", nullptr, "[ConstrucaoCivil] Numero=\"S/N\": não é um número inteiro"},
      {"120A", nullptr, "[ConstrucaoCivil] Numero=\"120A\": não é um número inteiro"},
  };
  for (const auto& c : casos) {
    std::string rps;
    EXPECT_EQ(orvo::testing::ExceptionMessage(
                  [&] { rps = RpsCom([&](TNFSe& n) { n.ConstrucaoCivil.Endereco.Numero = c.numero; }); }),
              c.erro)
        << c.numero;
    if (c.elemento) {
      EXPECT_TRUE(Tem(rps, c.elemento)) << c.numero << "\n" << rps;
    }
  }
}

// ---- Reading -----------------------------------------------------------------------------------------

// A returned NFS-e with and without the "tcCompNfse" level gives the same note; Tecnos's
// Simples Nacional option "1" reads as not an option holder and is written back "2".
TEST_F(RpsTecnos, AReturnedNfseWithAndWithoutItsExtraLevel) {
  const std::string nfse =
      "<Nfse><InfNfse Id=\"nfse601\"><Numero>601</Numero><CodigoVerificacao>CV601</CodigoVerificacao>"
      "<DataEmissao>2026-12-14T10:31:00</DataEmissao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
      "<Rps><IdentificacaoRps><Numero>42</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>"
      "<Competencia>2026-12-01T00:00:00</Competencia><Servico><tcDadosServico><Valores>"
      "<ValorServicos>1000.00</ValorServicos></Valores><ItemListaServico>1.07</ItemListaServico>"
      "<Discriminacao>Suporte</Discriminacao><CodigoMunicipio>4301008</CodigoMunicipio></tcDadosServico></Servico>"
      "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador>"
      "<ConstrucaoCivil><LocalConstrucao>Lote 4</LocalConstrucao><CodigoObra>OBRA1</CodigoObra><Art>ART9</Art>"
      "<ReformaCivil>1</ReformaCivil><Cib>4455</Cib><EstadoObra>RS</EstadoObra><CidadeObra>4301008</CidadeObra>"
      "<EnderecoObra>Rua da Obra</EnderecoObra><NumeroObra>120</NumeroObra><BairroObra>Centro</BairroObra>"
      "<CepObra>95900000</CepObra><ComplementoObra>Fundos</ComplementoObra></ConstrucaoCivil>"
      "<OptanteSimplesNacional>1</OptanteSimplesNacional></InfDeclaracaoPrestacaoServico>"
      "</DeclaracaoPrestacaoServico></InfNfse></Nfse>";
  const TNFSe comNivel = Ler("<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><tcCompNfse>" + nfse +
                             "</tcCompNfse></CompNfse>");
  const TNFSe semNivel = Ler("<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + nfse + "</CompNfse>");
  for (const TNFSe* n : {&comNivel, &semNivel}) {
    EXPECT_EQ(n->Numero, "601");
    EXPECT_EQ(n->CodigoVerificacao, "CV601");
    EXPECT_EQ(n->IdentificacaoRps.Numero, "42");
    EXPECT_DOUBLE_EQ(n->Servico.Valores.ValorServicos, 1000);
    EXPECT_EQ(n->Servico.CodigoMunicipio, "4301008");
    EXPECT_EQ(n->OptanteSimplesNacional, TnfseSimNao::snNao);
    const TDadosConstrucaoCivil& cc = n->ConstrucaoCivil;
    EXPECT_EQ(cc.LocalConstrucao, "Lote 4");
    EXPECT_EQ(cc.CodigoObra, "OBRA1");
    EXPECT_EQ(cc.ReformaCivil, TnfseSimNao::snSim);
    EXPECT_EQ(cc.Cib, 4455);
    EXPECT_EQ(cc.Endereco.UF, "RS");
    EXPECT_EQ(cc.Endereco.CodigoMunicipio, "4301008");
    EXPECT_EQ(cc.Endereco.Endereco, "Rua da Obra");
    EXPECT_EQ(cc.Endereco.Numero, "120");
    EXPECT_EQ(cc.Endereco.Bairro, "Centro");
    EXPECT_EQ(cc.Endereco.CEP, "95900000");
    EXPECT_EQ(cc.Endereco.Complemento, "Fundos");
  }
  TNFSe deNovo = comNivel;
  EXPECT_TRUE(Tem(Rps(deNovo), "<OptanteSimplesNacional>2</OptanteSimplesNacional>"));
}

// An RPS the writer wrote reads back through its extra level.
TEST_F(RpsTecnos, AnRpsReadsBackThroughItsExtraLevel) {
  TNFSe nota;
  PreencherNotaTecnos(nota);
  const TNFSe lida = Ler(Rps(nota));
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "42");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1000);
  EXPECT_EQ(lida.Servico.Discriminacao, "Suporte tecnico\r\nDezembro");
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(lida.ConstrucaoCivil.LocalConstrucao, "Lote 4 Quadra B");
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.CEP, "95900000");
  EXPECT_EQ(lida.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retMicroempresaMunicipal);
}

// ---- The INI form ------------------------------------------------------------------------------------

// The text of a section of an INI text (its lines up to the next section), empty when absent.
std::string Secao(const std::string& texto, const std::string& nome) {
  const size_t inicio = texto.find("[" + nome + "]\r\n");
  if (inicio == std::string::npos) return "";
  const size_t fim = texto.find("\r\n[", inicio + 1);
  return texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim + 2 - inicio);
}

TEST_F(RpsTecnos, TheIbsCbsSectionOnlyWithAValue) {
  TNFSe nota;
  PreencherNotaTecnos(nota);
  nota.IBSCBS.valores = Tvalorestrib{};
  // The shared DPS group filled: Tecnos writes none of its sections.
  nota.IBSCBS.valores.trib.gIBSCBS.CST = dfe::TCSTIBSCBS::cst000;
  const std::string semValores = Provedor().GerarIni(nota);
  EXPECT_EQ(Secao(semValores, "IBSCBSValores"), "") << semValores;
  for (const char* secao : {"IBSCBSDPS", "gIBSCBS", "gTribRegular", "gDif"})
    EXPECT_EQ(Secao(semValores, secao), "") << secao;
  EXPECT_NE(Secao(semValores, "Servico"), "");

  nota.IBSCBS.valores.ValorCbs = 9;
  EXPECT_EQ(Secao(Provedor().GerarIni(nota), "IBSCBSValores"),
            "[IBSCBSValores]\r\nIbsMunicipal=0\r\nValorIbsMunicipal=0\r\nIbsEstadual=0\r\nValorIbsEstadual=0\r\n"
            "Cbs=0\r\nValorCbs=9\r\n\r\n");
}

// A note written to INI and read back equals the original in every field of Tecnos's sections.
TEST_F(RpsTecnos, TheIniRoundTrip) {
  TNFSe nota;
  PreencherNotaTecnos(nota);
  nota.Servico.Discriminacao = "Suporte tecnico\r\nDezembro";
  nota.Servico.xItemListaServico = "Suporte";
  nota.Servico.xCodigoTributacaoMunicipio = "Suporte tecnico";
  nota.Servico.xMunicipioIncidencia = "Sao Paulo";
  nota.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtIntermediario;
  nota.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiImunidade;
  nota.ConstrucaoCivil.ReformaCivil = TnfseSimNao::snSim;
  const std::string texto = Provedor().GerarIni(nota);
  ASSERT_NE(Secao(texto, "ConstrucaoCivil"), "") << texto;

  TNFSe lida;
  ASSERT_TRUE(Provedor().LerIni(texto, lida));
  const TDadosConstrucaoCivil& a = nota.ConstrucaoCivil;
  const TDadosConstrucaoCivil& b = lida.ConstrucaoCivil;
  EXPECT_EQ(b.LocalConstrucao, a.LocalConstrucao);
  EXPECT_EQ(b.CodigoObra, a.CodigoObra);
  EXPECT_EQ(b.Art, a.Art);
  EXPECT_EQ(b.ReformaCivil, a.ReformaCivil);
  EXPECT_EQ(b.Cib, a.Cib);
  EXPECT_EQ(b.Endereco.UF, a.Endereco.UF);
  EXPECT_EQ(b.Endereco.CodigoMunicipio, a.Endereco.CodigoMunicipio);
  EXPECT_EQ(b.Endereco.Endereco, a.Endereco.Endereco);
  EXPECT_EQ(b.Endereco.Numero, a.Endereco.Numero);
  EXPECT_EQ(b.Endereco.Bairro, a.Endereco.Bairro);
  EXPECT_EQ(b.Endereco.CEP, a.Endereco.CEP);
  EXPECT_EQ(b.Endereco.Complemento, a.Endereco.Complemento);

  const TDadosServico& s = nota.Servico;
  const TDadosServico& t = lida.Servico;
  EXPECT_EQ(t.ResponsavelRetencao, s.ResponsavelRetencao);
  EXPECT_EQ(t.ItemListaServico, s.ItemListaServico);
  EXPECT_EQ(t.xItemListaServico, s.xItemListaServico);
  EXPECT_EQ(t.CodigoCnae, s.CodigoCnae);
  EXPECT_EQ(t.CodigoTributacaoMunicipio, s.CodigoTributacaoMunicipio);
  EXPECT_EQ(t.xCodigoTributacaoMunicipio, s.xCodigoTributacaoMunicipio);
  EXPECT_EQ(t.Discriminacao, s.Discriminacao);
  EXPECT_EQ(t.CodigoMunicipio, s.CodigoMunicipio);
  EXPECT_EQ(t.CodigoPais, s.CodigoPais);
  EXPECT_EQ(t.ExigibilidadeISS, s.ExigibilidadeISS);
  EXPECT_EQ(t.MunicipioIncidencia, s.MunicipioIncidencia);
  EXPECT_EQ(t.xMunicipioIncidencia, s.xMunicipioIncidencia);
  EXPECT_EQ(t.NumeroProcesso, s.NumeroProcesso);
  EXPECT_EQ(t.xPed, s.xPed);
  EXPECT_EQ(t.nItemPed, s.nItemPed);
  EXPECT_EQ(t.CodigoNBS, s.CodigoNBS);
  EXPECT_EQ(t.CodigoServicoNacional, s.CodigoServicoNacional);

  const Tvalorestrib& v = nota.IBSCBS.valores;
  const Tvalorestrib& w = lida.IBSCBS.valores;
  EXPECT_DOUBLE_EQ(w.IbsMunicipal, v.IbsMunicipal);
  EXPECT_DOUBLE_EQ(w.ValorIbsMunicipal, v.ValorIbsMunicipal);
  EXPECT_DOUBLE_EQ(w.IbsEstadual, v.IbsEstadual);
  EXPECT_DOUBLE_EQ(w.ValorIbsEstadual, v.ValorIbsEstadual);
  EXPECT_DOUBLE_EQ(w.Cbs, v.Cbs);
  EXPECT_DOUBLE_EQ(w.ValorCbs, v.ValorCbs);
}

// The reader's defaults: a construction section with only its place, a service section with only
// the item (the note keeps the rest), no IBS/CBS section.
TEST_F(RpsTecnos, TheIniReadersDefaults) {
  TNFSe nota;
  nota.Servico.NumeroProcesso = "ja informado";
  nota.IBSCBS.valores.Cbs = 0.9;
  ASSERT_TRUE(Provedor().LerIni("[IdentificacaoRps]\nNumero=42\n[ConstrucaoCivil]\nLocalConstrucao=Lote 4\n"
                                "[Servico]\nItemListaServico=1.07\nResponsavelRetencao=3\nExigibilidadeISS=1\n",
                                nota));
  EXPECT_EQ(nota.ConstrucaoCivil.LocalConstrucao, "Lote 4");
  EXPECT_EQ(nota.ConstrucaoCivil.Cib, 0);
  EXPECT_EQ(nota.ConstrucaoCivil.Endereco.Numero, "0");
  EXPECT_EQ(nota.ConstrucaoCivil.CodigoObra, "");
  EXPECT_EQ(nota.Servico.ItemListaServico, "1.07");
  EXPECT_EQ(nota.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtIntermediario);
  EXPECT_EQ(nota.Servico.NumeroProcesso, "ja informado");
  EXPECT_DOUBLE_EQ(nota.IBSCBS.valores.Cbs, 0.9);
}

}  // namespace tecnos_rps
}  // namespace
}  // namespace orvo::nfse::teste
