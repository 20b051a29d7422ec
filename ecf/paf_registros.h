// ecf/paf_registros.h — the plain records of a PAF-ECF installation: the software house, files
// with their MD5, the PAF's characteristics, the whole identification block, the fiscal printers
// authorised for the store with their grand totals, and the DAV documents. They normalise what
// is written into them and have one text form; the auxiliary file stores them.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "ecf/ecf_tabelas.h"
#include "platform/rtl/date_time.h"

namespace orvo::ecf {

// A stored register line that does not read (a cut or edited line): its field and text.
class EOrvoECFRegistroInvalido : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TOrvoPAFTipoFuncionamento { tpfStandAlone, tpfEmRede, tpfParametrizavel };
enum TOrvoPAFTipoDesenvolvimento { tpdComercializavel, tpdExclusivoProprio, tpdExclusivoTerceirizado };
enum TOrvoPAFTipoIntegracao { tpiRetaguarda, tpiPED, tpiAmbos, tpiNaoIntegra };

// The software house.
class TOrvoECFEmpresa {
 public:
  const std::string& CNPJ() const { return FCNPJ; }
  // Digits only, the first 14.
  void SetCNPJ(const std::string& AValue);
  const std::string& IE() const { return FIE; }
  // "ISENTO" (exactly) as it is; anything else as the CNPJ.
  void SetIE(const std::string& AValue);
  const std::string& IM() const { return FIM; }
  void SetIM(const std::string& AValue);
  std::string RazaoSocial, Endereco, Cep, Cidade, Uf, Telefone, Contato, Email;

 private:
  std::string FCNPJ, FIE, FIM;
};

class TOrvoECFArquivo {
 public:
  const std::string& Nome() const { return FNome; }
  // The first 40 characters, trimmed.
  void SetNome(const std::string& AValue);
  const std::string& MD5() const { return FMD5; }
  // The first 32 characters, trimmed, in upper case.
  void SetMD5(const std::string& AValue);

 private:
  std::string FNome, FMD5;
};

class TOrvoECFArquivos : public TOrvoECFLista<TOrvoECFArquivo> {
 public:
  TOrvoECFArquivos() : TOrvoECFLista(true) {}
  using TOrvoECFLista::Add;
  // A new entry with that name; its index.
  int Add(const std::string& Nome);
};

// The PAF's characteristics.
class TOrvoECFInfoPaf {
 public:
  bool RecompoeNumSerie = false;
  const std::string& Versao() const { return FVersao; }
  // The first 10 characters, trimmed.
  void SetVersao(const std::string& AValue);
  TOrvoECFArquivo PrincipalExe;
  std::string Nome;
  bool DAVDiscrFormula = false, BarSimilarECFRestaurante = false, RealizaDAVECF = false, TransfPreVenda = false,
       BarSimilarECFComum = false, BarSimilarBalanca = false;
  std::string UFContribuinte;
  bool UsaImpressoraNaoFiscal = false, TransportePassageiro = false, RealizaDAVNaoFiscal = false,
       IndiceTecnicoProd = false, RealizaPreVenda = false, TransfDAV = false, TotalizaValoresLista = false,
       DAVConfAnexoII = false, RealizaLancamentoMesa = false;
  TOrvoPAFTipoDesenvolvimento TipoDesenvolvimento = tpdComercializavel;
  TOrvoPAFTipoFuncionamento TipoFuncionamento = tpfStandAlone;
  bool ImpedeVendaVlrZero = false, AcumulaVolumeDiario = false, ArmazenaEncerranteIniFinal = false,
       EmiteContrEncerrAposREDZLEIX = false, IntegradoComBombas = false, CriaAbastDivergEncerrante = false,
       CadastroPlacaBomba = false, RealizaDAVOS = false;
  TOrvoPAFTipoIntegracao IntegracaoPAFECF = tpiRetaguarda;
  bool RecompoeGT = false, EmitePED = false, MinasLegal = false, CupomMania = false;
  std::string BancoDados, SistemaOperacional, Linguagem;
  bool TrocoEmCartao = false, NotaLegalDF = false, ParaibaLegal = false;
  std::string PerfilRequisitos;

 private:
  std::string FVersao;
};

// One fiscal printer authorised for the store.
class TOrvoAACECF {
 public:
  int32_t CRO = 0;
  rtl::TDateTime DtHrAtualizado = 0;
  double ValorGT() const { return FValorGT; }
  // Kept at cents, an exact half going to the even cent.
  void SetValorGT(double AValue);
  std::string NumeroSerie;
  int32_t CNI = 0;
  // "serial|CRO|grand total|yyyymmddhhnnss|CNI" (CNI may be missing: 0). A line of fewer than
  // four parts, or a counter, total or date that does not read, raises EOrvoECFRegistroInvalido
  // naming the field and changes nothing.
  std::string LinhaDados() const;
  void SetLinhaDados(const std::string& AValue);

 private:
  double FValorGT = 0;
};

using TOrvoAACECFs = TOrvoECFLista<TOrvoAACECF>;

class TOrvoECFIdentificacaoPAF {
 public:
  std::string NumeroLaudo;
  std::string NumeroCredencimento;
  TOrvoECFEmpresa Empresa;
  TOrvoECFInfoPaf Paf;
  TOrvoECFArquivos OutrosArquivos;
  TOrvoAACECFs ECFsAutorizados{true};
  TOrvoECFArquivo ArquivoListaAutenticados;
  std::string VersaoER;
  rtl::TDateTime DataLaudo = 0;
};

// One DAV (a pre-sale budget).
class TOrvoECFDAV {
 public:
  std::string Titulo;
  double Valor = 0;
  int32_t COO_Cupom = 0;
  int32_t COO_Dav = 0;
  std::string Numero;
  rtl::TDateTime DtEmissao = 0;
  void Assign(const TOrvoECFDAV& ADAV);
};

class TOrvoECFDAVs : public TOrvoECFLista<TOrvoECFDAV> {
 public:
  TOrvoECFDAVs() : TOrvoECFLista(true) {}
  // By issue date ("yyyymmdd") and then number as text, trimmed, by character codes.
  void Ordenar();
  double ValorTotalAcumulado() const;
};

}  // namespace orvo::ecf
