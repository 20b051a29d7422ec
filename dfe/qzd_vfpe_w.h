// dfe/qzd_vfpe_w.h — the writers of the integrator's command XML: the building blocks
// (method with its session number, constructor parameter, named parameter), shared with the
// integrator client, and the writers of the four VFP-e requests.
//
// A VFP-e command has the shape
//   Integrador( Identificador(Valor), Componente Nome="VFP-e"( Metodo Nome=method(
//     Construtor(Parametros(Parametro(Nome, Valor))), Parametros(Parametro(Nome, Valor)...) ) ) )
#pragma once
#include <string>
#include <string_view>

#include "dfe/xml/qzd_gerador.h"

namespace orvo::dfe {

class TEnviarPagamento;
class TStatusPagamento;
class TVerificarStatusValidador;
class TRespostaFiscal;

// The validator key whose payment total is sent as plain decimal text with a comma.
inline constexpr std::string_view kChaveValidadorTotalComoTexto = "A7E09B14-6DC5-4F83-B2E1-0C97A5D6F428";

// Construtor / Parametros / Parametro with the fields Nome and Valor.
class TConstrutor {
 public:
  explicit TConstrutor(TGerador& AGerador) : FGerador(AGerador) {}
  void GerarConstructor(std::string_view Nome, std::string_view Valor);

 private:
  TGerador& FGerador;
};

// Opens Integrador (with the session number), Componente and Metodo and, with
// AdicionarParametros, Parametros; FinalizarMetodo closes them.
class TMetodo {
 public:
  explicit TMetodo(TGerador& AGerador) : FGerador(AGerador) {}
  bool AdicionarParametros = true;
  void GerarMetodo(std::string_view Valor, std::string_view Componente, std::string_view Metodo);
  void FinalizarMetodo();

 private:
  TGerador& FGerador;
};

// One Parametro with the text field Nome and the field Valor of the given type.
class TParametro {
 public:
  explicit TParametro(TGerador& AGerador) : FGerador(AGerador) {}
  void GerarParametro(std::string_view Nome, const rtl::Variant& Valor, TOrvoTipoCampo Tipo = TOrvoTipoCampo::tcStr,
                      bool ParseTextoXML = true);

 private:
  TGerador& FGerador;
};

// The writers share this base: a generator of their own and GerarXml, true when the
// generator recorded no alert.
class TVFPeWriterBase {
 public:
  virtual ~TVFPeWriterBase() = default;
  TGerador Gerador;
  TGeradorOpcoes& Opcoes() { return Gerador.Opcoes; }
  bool GerarXml();

 protected:
  virtual int32_t Identificador() const = 0;
  virtual const std::string& ChaveAcessoValidador() const = 0;
  virtual std::string_view NomeMetodo() const = 0;
  // The method's own parameters, inside the Parametros group.
  virtual void GerarParametros(TParametro& Parametro) = 0;
};

class TEnviarPagamentoW : public TVFPeWriterBase {
 public:
  explicit TEnviarPagamentoW(const TEnviarPagamento& AEnviarPagamento) : FEnviarPagamento(AEnviarPagamento) {}

 protected:
  int32_t Identificador() const override;
  const std::string& ChaveAcessoValidador() const override;
  std::string_view NomeMetodo() const override { return "EnviarPagamento"; }
  void GerarParametros(TParametro& Parametro) override;

 private:
  const TEnviarPagamento& FEnviarPagamento;
};

class TStatusPagamentoW : public TVFPeWriterBase {
 public:
  explicit TStatusPagamentoW(const TStatusPagamento& AStatusPagamento) : FStatusPagamento(AStatusPagamento) {}

 protected:
  int32_t Identificador() const override;
  const std::string& ChaveAcessoValidador() const override;
  std::string_view NomeMetodo() const override { return "EnviarStatusPagamento"; }
  void GerarParametros(TParametro& Parametro) override;

 private:
  const TStatusPagamento& FStatusPagamento;
};

class TVerificarStatusValidadorW : public TVFPeWriterBase {
 public:
  explicit TVerificarStatusValidadorW(const TVerificarStatusValidador& AVerificar) : FVerificar(AVerificar) {}

 protected:
  int32_t Identificador() const override;
  const std::string& ChaveAcessoValidador() const override;
  std::string_view NomeMetodo() const override { return "VerificarStatusValidador"; }
  void GerarParametros(TParametro& Parametro) override;

 private:
  const TVerificarStatusValidador& FVerificar;
};

class TRespostaFiscalW : public TVFPeWriterBase {
 public:
  explicit TRespostaFiscalW(const TRespostaFiscal& ARespostaFiscal) : FRespostaFiscal(ARespostaFiscal) {}

 protected:
  int32_t Identificador() const override;
  const std::string& ChaveAcessoValidador() const override;
  std::string_view NomeMetodo() const override { return "RespostaFiscal"; }
  void GerarParametros(TParametro& Parametro) override;

 private:
  const TRespostaFiscal& FRespostaFiscal;
};

}  // namespace orvo::dfe
